// The cheap evidence about one finished word, in the order it is weighed: the word's shape
// (links, paths, code) first, then letters that only one language uses. Each rule answers
// "convert", "leave", or nothing when it cannot tell.

export type Verdict = "convert" | "leave";

/** Characters no Uzbek word holds, but links, addresses, code and key combinations do. */
const TOKEN_CHARACTERS = /[\\@#_=&%~+<>|$]/;
/** A slash at the start or end, or two in a row: a path or a link, not "va/yoki". */
const PATH_SLASH = /^\/|\/$|\/\//;
/** A Latin letter beside a digit: v2, mp3, utf8, 1080p, x64. */
const LATIN_LETTER_BY_DIGIT = /[A-Za-z][0-9]|[0-9][A-Za-z]/;
/** A capital right after a lower-case letter: camelCase, iPhone, JavaScript. */
const CAMEL_CASE = /\p{Ll}\p{Lu}/u;
/** The terminators after which a word typed with no space is the next part of a token. */
const TOKEN_JOINERS = new Set([".", ":"]);

/** A next part of a link, an address or a name in code: Latin, starting lower-case or with a digit. */
const JOINED_PART = /^[a-z0-9/~_-][^\u0400-\u052F]*$/;

/**
 * Rule 2: the word is part of a link, an address, a path, a number or code. A word right after
 * "." or ":" counts only when it looks like a next part (mail.ru, 10:30, std::move): the
 * keyboard does not see a click that moves the caret away after "choy." before the next word,
 * and a sentence typed on without a space starts with a capital.
 */
export function isToken(word: string, after: string): boolean {
  return (
    (TOKEN_JOINERS.has(after) && JOINED_PART.test(word)) ||
    TOKEN_CHARACTERS.test(word) ||
    PATH_SLASH.test(word) ||
    LATIN_LETTER_BY_DIGIT.test(word) ||
    CAMEL_CASE.test(word)
  );
}

/** Letters only Uzbek Cyrillic has. */
const UZBEK_CYRILLIC = /[ўқғҳЎҚҒҲ]/;
/** Cyrillic letters Uzbek does not use: щ ы, and the other Slavic alphabets' own letters. */
const FOREIGN_CYRILLIC = /[щыЩЫ\u0400\u0402-\u040D\u040F\u0450\u0452-\u045D\u045F\u0460-\u0491\u04A0-\u04B1\u04B4-\u052F]/;
/** Letters Uzbek Latin writes: the ASCII ones, the new alphabet's, ŏ and the letter ʻ. */
const NON_UZBEK_LATIN = /[\u00C0-\u024F]/;
const UZBEK_LATIN_EXTRA = /[çÇşŞğĞöÖŏŎ]/g;
/** An apostrophe variant (as the engine knows them) that is not part of oʻ or gʻ. */
const APOSTROPHES = "'\u2018\u2019\u02BC\u02B9`\u00B4";
const CONTRACTION = new RegExp(`(?:n[${APOSTROPHES}]t|[a-fh-np-z][${APOSTROPHES}](?:re|ve|ll|d|s))$`, "i");
const I_AM = new RegExp(`^i[${APOSTROPHES}]m$`, "i");
/** Signs of the Uzbek Latin letter sign: ŏ, ʻ, or an apostrophe after o or g inside the word. */
const UZBEK_LATIN_SIGN = new RegExp(`[ŏŎ\u02BB]|[oOgG][${APOSTROPHES}]\\p{L}`, "u");
/** Letters Uzbek Latin never uses: w, and c anywhere but before h. */
const ENGLISH_LETTERS = /[wW]|[cC](?![hH])/;

/**
 * Rule 3: letters that belong to one language only. "foreign" is a Latin letter of another
 * alphabet (é, ü, ñ): the word is left, but says nothing about the language of the field.
 */
export function languageByLetters(word: string, cyrillic: boolean): "uz" | "en" | "ru" | "foreign" | undefined {
  if (cyrillic) {
    if (UZBEK_CYRILLIC.test(word)) return "uz";
    if (FOREIGN_CYRILLIC.test(word)) return "ru";
    return undefined;
  }
  if (NON_UZBEK_LATIN.test(word.replace(UZBEK_LATIN_EXTRA, ""))) return "foreign";
  if (CONTRACTION.test(word) || I_AM.test(word)) return "en";
  if (UZBEK_LATIN_SIGN.test(word)) return "uz";
  if (ENGLISH_LETTERS.test(word)) return "en";
  return undefined;
}
