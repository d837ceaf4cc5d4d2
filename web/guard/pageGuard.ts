// The word guard as the page runs it: the user's switch, the word lists once the worker has
// built them, and the language of the field being typed in.
import { FieldContext, liveOutput } from "./guard";
import { Lexicon, type LexiconData } from "./lexicon";

/** "loading" until the worker answers; "missing" when a dictionary is not installed. */
export type DictionaryState = "loading" | "ready" | "missing";

export interface WordRequest {
  word: string;
  /** The terminator typed right before the word, with no space between; "" otherwise. */
  after: string;
  /** The first word since Return, Tab or a change of focus. */
  fresh: boolean;
}

export class PageGuard {
  on = true;
  lexicon: Lexicon | null = null;
  state: DictionaryState = "loading";
  private readonly context = new FieldContext();
  private readonly listeners = new Set<() => void>();

  /** What live transform types for the word. */
  output(request: WordRequest): string {
    if (request.fresh) this.context.reset();
    return liveOutput(request.word, request.after, this.lexicon, this.context, this.on);
  }

  setLexicon(data: LexiconData | null): void {
    this.lexicon = data && new Lexicon(data);
    this.state = this.lexicon?.complete ? "ready" : "missing";
    this.notify();
  }

  setOn(on: boolean): void {
    this.on = on;
    this.notify();
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private notify(): void {
    for (const listener of this.listeners) listener();
  }
}

export const pageGuard = new PageGuard();

/** Where the host serves the system dictionaries, relative to the page. */
export const DICTIONARY_BASE = "dictionaries/";

/**
 * Starts building the word lists in a worker; the guard works by its rules alone until they
 * arrive. Without workers (or when the worker fails) the dictionaries count as missing.
 */
export function loadDictionaries(guard: PageGuard = pageGuard): void {
  let worker: Worker;
  try {
    worker = new Worker(new URL("./lexicon.worker.ts", import.meta.url), { type: "module" });
  } catch {
    guard.setLexicon(null);
    return;
  }
  worker.onmessage = (event: MessageEvent<LexiconData>) => {
    guard.setLexicon(event.data);
    worker.terminate();
  };
  worker.onerror = () => {
    guard.setLexicon(null);
    worker.terminate();
  };
  worker.postMessage({ base: new URL(DICTIONARY_BASE, document.baseURI).href });
}
