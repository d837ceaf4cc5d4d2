// The word lists the guard weighs an unclear word against: Uzbek (both alphabets), English and
// Russian, compiled from the system's hunspell dictionaries into hashes.
import { transliterate_text } from "../engine";
import { UZBEK_ADDITIONS } from "./additions";
import { hashText, hasHash, sortedUnique } from "./hash";
import { type CompactHunspell, HunspellLookup, compileHunspell, normalizeWord } from "./hunspell";

/** Plain data, built once (in a worker in the page) and posted. */
export interface LexiconData {
  uzbekCyrillic: Uint32Array; // lower-case Cyrillic forms
  uzbekLatin: Uint32Array; // the same forms in the new alphabet, as the engine writes them
  english: CompactHunspell | null;
  russian: CompactHunspell | null;
}

export interface HunspellSource {
  aff: string;
  dic: string;
}

export interface LexiconSources {
  uzbek: string | null; // the hunspell-uz .dic: one form a line, no affixes
  english: HunspellSource | null;
  russian: HunspellSource | null;
}

function uzbekForms(dic: string | null): string[] {
  const forms: string[] = [...UZBEK_ADDITIONS];
  if (dic === null) return forms;
  const lines = dic.split(/\r?\n/);
  for (let i = 1; i < lines.length; i++) {
    const entry = lines[i]!.split(/[/\t ]/, 1)[0]!;
    if (entry !== "") forms.push(entry);
  }
  return forms;
}

export function compileLexicon(sources: LexiconSources): LexiconData {
  const forms = uzbekForms(sources.uzbek);
  const cyrillic = new Uint32Array(forms.length);
  const latin = new Uint32Array(forms.length);
  forms.forEach((form, i) => {
    const lower = normalizeWord(form);
    cyrillic[i] = hashText(lower);
    latin[i] = hashText(transliterate_text(form.toLowerCase()));
  });
  return {
    uzbekCyrillic: sortedUnique(cyrillic),
    uzbekLatin: sortedUnique(latin),
    english: sources.english && compileHunspell(sources.english.aff, sources.english.dic),
    russian: sources.russian && compileHunspell(sources.russian.aff, sources.russian.dic, true),
  };
}

export class Lexicon {
  readonly hasUzbek: boolean;
  private readonly english: HunspellLookup | null;
  private readonly russian: HunspellLookup | null;

  constructor(private readonly data: LexiconData) {
    this.hasUzbek = data.uzbekCyrillic.length > 0;
    this.english = data.english && new HunspellLookup(data.english);
    this.russian = data.russian && new HunspellLookup(data.russian);
  }

  /** Whether every dictionary was found. */
  get complete(): boolean {
    return this.english !== null && this.russian !== null && this.data.uzbekCyrillic.length > UZBEK_ADDITIONS.length;
  }

  isEnglish(word: string): boolean {
    return this.english?.has(word) ?? false;
  }

  isRussian(word: string): boolean {
    return this.russian?.has(word) ?? false;
  }

  /** `word` in Cyrillic, or already in the new alphabet (as the engine writes it). */
  isUzbekCyrillic(word: string): boolean {
    return hasHash(this.data.uzbekCyrillic, hashText(normalizeWord(word)));
  }

  isUzbekLatin(newLatin: string): boolean {
    return hasHash(this.data.uzbekLatin, hashText(newLatin.toLowerCase()));
  }
}
