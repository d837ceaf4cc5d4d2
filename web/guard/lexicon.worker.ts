// Builds the guard's word lists off the page's main thread: fetches the system dictionaries
// the host serves, compiles them and posts the compact form back (its arrays transferred).
import { decodeHunspell } from "./hunspell";
import { type HunspellSource, compileLexicon } from "./lexicon";
import { DICTIONARY_FILES } from "./systemDictionaries";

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

self.onmessage = async (event: MessageEvent<{ base: string }>) => {
  const { base } = event.data;
  const uzbekBytes = await fetchBytes(base, DICTIONARY_FILES.uzbek);
  const english = await hunspell(base, DICTIONARY_FILES.englishAff, DICTIONARY_FILES.englishDic);
  const russian = await hunspell(base, DICTIONARY_FILES.russianAff, DICTIONARY_FILES.russianDic);
  const data = compileLexicon({ uzbek: uzbekBytes && new TextDecoder().decode(uzbekBytes), english, russian });
  const buffers = [data.uzbekCyrillic, data.uzbekLatin, data.english?.stems, data.english?.stemFlags, data.russian?.stems, data.russian?.stemFlags]
    .filter((array) => array !== undefined)
    .map((array) => array.buffer);
  (self as unknown as Worker).postMessage(data, buffers);
};
