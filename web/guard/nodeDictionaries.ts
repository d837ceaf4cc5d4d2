// Reads the system's dictionaries from disk, for the command-line tools and tests (the page
// gets the same files from the host).
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { decodeHunspell } from "./hunspell";
import { type HunspellSource, type LexiconSources, compileLexicon, Lexicon } from "./lexicon";
import { DICTIONARY_DIR, DICTIONARY_FILES } from "./systemDictionaries";

function read(dir: string, name: string): Uint8Array | null {
  try {
    return readFileSync(join(dir, name));
  } catch {
    return null;
  }
}

function hunspellSource(dir: string, aff: string, dic: string): HunspellSource | null {
  const affBytes = read(dir, aff);
  const dicBytes = read(dir, dic);
  return affBytes && dicBytes ? decodeHunspell(affBytes, dicBytes) : null;
}

export function readSystemSources(dir = DICTIONARY_DIR): LexiconSources {
  const uzbek = read(dir, DICTIONARY_FILES.uzbek);
  return {
    uzbek: uzbek && new TextDecoder().decode(uzbek),
    english: hunspellSource(dir, DICTIONARY_FILES.englishAff, DICTIONARY_FILES.englishDic),
    russian: hunspellSource(dir, DICTIONARY_FILES.russianAff, DICTIONARY_FILES.russianDic),
  };
}

export function loadSystemLexicon(dir = DICTIONARY_DIR): Lexicon {
  return new Lexicon(compileLexicon(readSystemSources(dir)));
}
