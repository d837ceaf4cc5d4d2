// The word guard as the page runs it: the user's switch, the word lists once the worker has
// built them, and the language of the field being typed in.
import { FieldContext, liveOutput } from "./guard";
import { Lexicon, type LexiconData } from "./lexicon";
import type { WordListsMessage } from "./lexicon.worker";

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
  /** Whether the word lists were read from the ones kept by an earlier start. */
  fromCache = false;
  private readonly context = new FieldContext();
  private readonly listeners = new Set<() => void>();

  /** What live transform types for the word. */
  output(request: WordRequest): string {
    if (request.fresh) this.context.reset();
    return liveOutput(request.word, request.after, this.lexicon, this.context, this.on);
  }

  setLexicon(data: LexiconData | null, fromCache = false): void {
    this.lexicon = data && new Lexicon(data);
    this.fromCache = data !== null && fromCache;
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

/** Performance marks around the word lists' loading, for diagnostics and figures. */
export const WORD_LISTS_REQUESTED = "word-lists-requested";
export const WORD_LISTS_READY = "word-lists-ready";

/**
 * Starts building the word lists in a worker; the guard works by its rules alone until they
 * arrive. Without workers (or when the worker fails) the dictionaries count as missing. The
 * worker ends itself once the host has the lists to keep.
 */
export function loadDictionaries(guard: PageGuard = pageGuard): void {
  performance.mark(WORD_LISTS_REQUESTED);
  let worker: Worker;
  try {
    worker = new Worker(new URL("./lexicon.worker.ts", import.meta.url), { type: "module" });
  } catch {
    guard.setLexicon(null);
    return;
  }
  worker.onmessage = (event: MessageEvent<WordListsMessage>) => {
    guard.setLexicon(event.data.data, event.data.fromCache);
    performance.measure(WORD_LISTS_READY, WORD_LISTS_REQUESTED);
  };
  worker.onerror = () => {
    guard.setLexicon(null);
    worker.terminate();
  };
  worker.postMessage({ base: new URL(DICTIONARY_BASE, document.baseURI).href });
}
