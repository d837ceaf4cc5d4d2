// The word guard: for each finished word, whether live transform converts it or leaves it as
// typed. Cheap evidence first (the word's shape, then its letters), the dictionaries last, and
// for a word no evidence settles, the language of the last word that was settled in the field.
import { transliterate_text } from "../engine";
import type { Lexicon } from "./lexicon";
import { type Verdict, isToken, languageByLetters } from "./rules";

export type { Verdict } from "./rules";
export type Language = "uz" | "en" | "ru";

/** The language of the last settled word in one text field; forgotten on Return, Tab and focus changes. */
export class FieldContext {
  last: Language | null = null;

  reset(): void {
    this.last = null;
  }
}

const CYRILLIC = /[\u0400-\u052F]/;
/**
 * Endings of inflected Uzbek words (plural, possessive, case, verb forms) that Russian words do
 * not have, for a word neither list holds: кенгайтмаларини, жойлашувини, очилмади.
 */
const UZBEK_ENDING =
  /(?:лар|ларни|нинг|ни|ини|ига|ида|идан|даги|дан|ган|моқда|япти|ади|ди|мади|масин|ишни|иш|ув|увни|увчи|чи|лик|сиз|ли)$/i;
/**
 * Leading and trailing marks around a word: brackets, quotes, dashes; but not the letter sign
 * of a final oʻ or gʻ (bog', bo'). The apostrophe variants are the engine's.
 */
const EDGES = /^[^\p{L}\p{N}]+|(?<![oOgG])[^\p{L}\p{N}]+$|(?<=[oOgG]['\u2018\u2019\u02BC\u02B9`\u00B4])[^\p{L}\p{N}]+$/gu;

/**
 * `after` is the terminator typed right before the word with no space between ("" when the
 * word started after a space, at a new line or in a new field). `lexicon` is null until the
 * dictionaries are loaded, or when they are not installed.
 */
export function guardWord(word: string, after: string, lexicon: Lexicon | null, context?: FieldContext): Verdict {
  if (isToken(word, after)) return "leave";
  const cyrillic = CYRILLIC.test(word);
  const language = languageByLetters(word, cyrillic) ?? (lexicon && languageByDictionary(word, cyrillic, lexicon));
  if (language === "foreign") return "leave";
  if (language) {
    if (context) context.last = language;
    return language === "uz" ? "convert" : "leave";
  }
  const last = context?.last ?? null;
  return last === null || last === "uz" ? "convert" : "leave";
}

/** The one language whose list holds the word; undefined when none or both do. */
function languageByDictionary(word: string, cyrillic: boolean, lexicon: Lexicon): Language | "foreign" | undefined {
  const bare = word.replace(EDGES, "");
  if (cyrillic) {
    const russian = lexicon.isRussian(bare);
    const uzbek = lexicon.isUzbekCyrillic(bare);
    if (russian && uzbek) return undefined;
    if (uzbek || (!russian && UZBEK_ENDING.test(bare))) return "uz";
    return russian ? "ru" : undefined;
  }
  const uzbek = lexicon.isUzbekLatin(transliterate_text(bare));
  const capitals = bare.length > 1 && bare === bare.toUpperCase();
  // An abbreviation Uzbek does not have (SSH, SHA256, CHM): a name, left as typed.
  if (capitals) return uzbek ? "uz" : "foreign";
  const english = isEnglish(bare, lexicon);
  if (english === uzbek) return undefined;
  return english ? "en" : "uz";
}

/** English as a whole, or each part of a hyphenated word ("follow-up"). */
function isEnglish(word: string, lexicon: Lexicon): boolean {
  if (lexicon.isEnglish(word)) return true;
  if (!word.includes("-")) return false;
  const parts = word.split("-").filter((part) => part !== "");
  return parts.length > 1 && parts.every((part) => lexicon.isEnglish(part));
}

/** What live transform types for `word`: the engine's spelling, or the word as typed. */
export function liveOutput(
  word: string,
  after: string,
  lexicon: Lexicon | null,
  context?: FieldContext,
  guardOn = true,
): string {
  if (guardOn && guardWord(word, after, lexicon, context) === "leave") return word;
  return transliterate_text(word);
}
