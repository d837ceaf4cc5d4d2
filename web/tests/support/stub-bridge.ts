// A stand-in for the host's bridge, injected before the page's script runs. It
// records every call; the held commands wait until the test answers them, the
// others answer at once: with a refusal when the test made them fail, else with
// their fixed answer, else null.

export interface StubOptions {
  /** Commands that wait until the test answers them (the two live commands). */
  held: string[];
  /** Commands that reject at once with a refusal. */
  failing: string[];
  /** What other commands answer at once, by command. */
  answers: Record<string, unknown>;
  /** A kept-words list the stub holds like the host: listed, and shortened by the forget command. */
  kept?: { list: string; forget: string; words: string[] };
}

export type StubRecord =
  | { kind: "invoke"; command: string; args: Record<string, unknown> | null }
  | { kind: "send"; command: string; args: Record<string, unknown> | null }
  | { kind: "listen"; event: string }
  | { kind: "unlisten"; event: string };

export interface StubState {
  records: StubRecord[];
  pending: { command: string; resolve(value: unknown): void; reject(error: Error): void }[];
  emit(event: string, payload: unknown): void;
}

export type StubWindow = Window & { __stub: StubState };

/** Runs in the page: must not refer to anything outside itself. */
export function installStubBridge(options: StubOptions): void {
  const handlers: { event: string; handler: (payload: unknown) => void }[] = [];
  const state: StubState = {
    records: [],
    pending: [],
    emit(event, payload) {
      for (const entry of handlers.slice()) if (entry.event === event) entry.handler(payload);
    },
  };
  (window as unknown as StubWindow).__stub = state;
  (window as unknown as { __IMLOVAR__: unknown }).__IMLOVAR__ = {
    label: "main",
    invoke(command: string, args?: Record<string, unknown>) {
      state.records.push({ kind: "invoke", command, args: args === undefined ? null : JSON.parse(JSON.stringify(args)) });
      if (options.failing.includes(command)) return Promise.reject(new Error(`${command} refused`));
      const kept = options.kept;
      if (kept && command === kept.list) return Promise.resolve(kept.words.slice());
      if (kept && command === kept.forget) {
        const word = String(args?.word ?? "").toLowerCase();
        kept.words = kept.words.filter((kept) => kept.toLowerCase() !== word);
        return Promise.resolve(kept.words.slice());
      }
      if (!options.held.includes(command)) return Promise.resolve(options.answers[command] ?? null);
      return new Promise((resolve, reject) => state.pending.push({ command, resolve, reject }));
    },
    send(command: string, args?: Record<string, unknown>) {
      state.records.push({ kind: "send", command, args: args === undefined ? null : JSON.parse(JSON.stringify(args)) });
    },
    listen(event: string, handler: (payload: unknown) => void) {
      state.records.push({ kind: "listen", event });
      const entry = { event, handler };
      handlers.push(entry);
      return () => {
        state.records.push({ kind: "unlisten", event });
        handlers.splice(handlers.indexOf(entry), 1);
      };
    },
  };
}
