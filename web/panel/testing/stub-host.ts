// A scriptable stand-in for the host bridge: every call waits until the test answers it.
import type { ImlovarHost } from "../host";

export interface StubCall {
  command: string;
  args: Record<string, unknown> | undefined;
  /** Whether the page waits for the answer (invoke) or not (send). */
  awaited: boolean;
  resolve(value: unknown): void;
  reject(error: Error): void;
}

export interface StubHost {
  host: ImlovarHost;
  calls: StubCall[];
  subscriptions: string[];
  unsubscribed: string[];
  emit(event: string, payload: unknown): void;
  /** The calls of one command, in the order they were made. */
  callsOf(command: string): StubCall[];
  uninstall(): void;
}

export function installStubHost(): StubHost {
  const calls: StubCall[] = [];
  const subscriptions: string[] = [];
  const unsubscribed: string[] = [];
  const handlers = new Map<string, Set<(payload: unknown) => void>>();
  const host: ImlovarHost = {
    label: "main",
    invoke(command, args) {
      return new Promise((resolve, reject) => calls.push({ command, args, awaited: true, resolve, reject }));
    },
    send(command, args) {
      const ignore = () => {};
      calls.push({ command, args, awaited: false, resolve: ignore, reject: ignore });
    },
    listen(event, handler) {
      subscriptions.push(event);
      const set = handlers.get(event) ?? new Set();
      set.add(handler);
      handlers.set(event, set);
      return () => {
        unsubscribed.push(event);
        set.delete(handler);
      };
    },
  };
  window.__IMLOVAR__ = host;
  return {
    host,
    calls,
    subscriptions,
    unsubscribed,
    emit(event, payload) {
      for (const handler of handlers.get(event) ?? []) handler(payload);
    },
    callsOf: (command) => calls.filter((call) => call.command === command),
    uninstall() {
      delete window.__IMLOVAR__;
    },
  };
}

/** Lets pending promise chains and the renders they cause run to the end. */
export function settle(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}
