// Builds the guard's word lists off the page's main thread and posts them back (their arrays
// transferred). A start reads the lists the host kept from an earlier start when they were made
// from the same dictionaries by the same build; otherwise it compiles the system dictionaries the
// host serves and hands the host the result to keep.
import { UZBEK_ADDITIONS } from "./additions";
import { decodeHunspell } from "./hunspell";
import { type HunspellSource, type LexiconData, compileLexicon } from "./lexicon";
import { decodeLexiconCache, encodeLexiconCache } from "./lexiconCache";
import { DICTIONARY_FILES, DICTIONARY_SOURCES, WORD_LIST_CACHE } from "./systemDictionaries";

export interface WordListsMessage {
  data: LexiconData;
  fromCache: boolean;
}

async function fetchBytes(base: string, name: string): Promise<Uint8Array | null> {
  try {
    const response = await fetch(new URL(name, base));
    return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
  } catch {
    return null;
  }
}

async function hunspell(base: string, aff: string, dic: string): Promise<HunspellSource | null> {
  const [affBytes, dicBytes] = await Promise.all([fetchBytes(base, aff), fetchBytes(base, dic)]);
  return affBytes && dicBytes ? decodeHunspell(affBytes, dicBytes) : null;
}

/**
 * What the kept lists must have been made from: this worker's own script (its built name changes
 * with its code, the engine's included) and the dictionaries as the host sees them. Read before
 * the dictionaries, so that lists compiled from a dictionary updated meanwhile are never kept
 * under the older dictionary's key.
 */
async function cacheKey(base: string): Promise<string | null> {
  const sources = await fetchBytes(base, DICTIONARY_SOURCES);
  if (sources === null) return null;
  return `${self.location.pathname}\n${new TextDecoder().decode(sources)}`;
}

async function compile(base: string): Promise<LexiconData> {
  const uzbekBytes = await fetchBytes(base, DICTIONARY_FILES.uzbek);
  const english = await hunspell(base, DICTIONARY_FILES.englishAff, DICTIONARY_FILES.englishDic);
  const russian = await hunspell(base, DICTIONARY_FILES.russianAff, DICTIONARY_FILES.russianDic);
  return compileLexicon({ uzbek: uzbekBytes && new TextDecoder().decode(uzbekBytes), english, russian });
}

function post(message: WordListsMessage): void {
  const { data } = message;
  const buffers = [data.uzbekCyrillic, data.uzbekLatin, data.english?.stems, data.english?.stemFlags, data.russian?.stems, data.russian?.stemFlags]
    .filter((array) => array !== undefined)
    .map((array) => array.buffer);
  (self as unknown as Worker).postMessage(message, buffers);
}

self.onmessage = async (event: MessageEvent<{ base: string }>) => {
  const { base } = event.data;
  const key = await cacheKey(base);
  const kept = key === null ? null : await fetchBytes(base, WORD_LIST_CACHE);
  const cached = kept && key !== null ? decodeLexiconCache(kept, key) : null;
  if (cached) {
    post({ data: cached, fromCache: true });
  } else {
    const data = await compile(base);
    // Only whole lists are kept: a dictionary that could not be read this time is tried again.
    const whole = data.english !== null && data.russian !== null && data.uzbekCyrillic.length > UZBEK_ADDITIONS.length;
    const encoded = key !== null && whole ? encodeLexiconCache(data, key) : null;
    post({ data, fromCache: false });
    if (encoded) {
      try {
        await fetch(new URL(WORD_LIST_CACHE, base), { method: "PUT", body: encoded });
      } catch {
        // Not kept: the next start compiles again.
      }
    }
  }
  self.close();
};
