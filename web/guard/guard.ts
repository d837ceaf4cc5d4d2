// The word guard: for each finished word, whether live transform converts it or leaves it as
// typed. Cheap evidence first (the word's shape, then its letters), the dictionaries last.
import { transliterate_text } from "../engine";
import type { Lexicon } from "./lexicon";
import { type Verdict, isToken, verdictByLetters } from "./rules";

export type { Verdict } from "./rules";

const CYRILLIC = /[\u0400-\u052F]/;
/** Leading and trailing marks around a word: brackets, quotes, dashes. */
const EDGES = /^[^\p{L}\p{N}]+|[^\p{L}\p{N}]+$/gu;

/**
 * `after` is the terminator typed right before the word with no space between ("" when the
 * word started after a space, at a new line or in a new field). `lexicon` is null until the
 * dictionaries are loaded, or when they are not installed.
 */
export function guardWord(word: string, after: string, lexicon: Lexicon | null): Verdict {
  if (isToken(word, after)) return "leave";
  const byLetters = verdictByLetters(word);
  if (byLetters !== undefined) return byLetters;
  if (lexicon === null) return "convert";
  const bare = word.replace(EDGES, "");
  if (bare === "") return "convert";
  if (CYRILLIC.test(bare)) {
    return lexicon.isRussian(bare) && !lexicon.isUzbekCyrillic(bare) ? "leave" : "convert";
  }
  const converted = transliterate_text(bare);
  // A word the engine leaves alone needs no decision.
  if (converted === bare) return "convert";
  return isEnglish(bare, lexicon) && !lexicon.isUzbekLatin(converted) ? "leave" : "convert";
}

/** English as a whole, or each part of a hyphenated word ("follow-up"). */
function isEnglish(word: string, lexicon: Lexicon): boolean {
  if (lexicon.isEnglish(word)) return true;
  if (!word.includes("-")) return false;
  const parts = word.split("-").filter((part) => part !== "");
  return parts.length > 1 && parts.every((part) => lexicon.isEnglish(part));
}

/** What live transform types for `word`: the engine's spelling, or the word as typed. */
export function liveOutput(word: string, after: string, lexicon: Lexicon | null, guardOn = true): string {
  if (guardOn && guardWord(word, after, lexicon) === "leave") return word;
  return transliterate_text(word);
}
