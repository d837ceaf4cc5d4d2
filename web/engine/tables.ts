// The engine's constant tables. Everything else (the fast lookup arrays in the
// other modules) is derived from these at load time, so they stay the single source.

function frozenRecord(entries: Record<string, string>): Readonly<Record<string, string>> {
  // A null prototype keeps keys such as "constructor" from matching inherited members.
  return Object.freeze(Object.assign(Object.create(null) as Record<string, string>, entries));
}

/** The units treated as apostrophes; old-Latin text turns each of them into ʻ U+02BB. */
export const APOSTROPHE_VARIANTS: readonly string[] = Object.freeze([
  "\u0027", // ' apostrophe
  "\u2018", // ‘ left single quotation mark
  "\u2019", // ’ right single quotation mark
  "\u02BC", // ʼ modifier letter apostrophe
  "\u02B9", // ʹ modifier letter prime
  "\u0060", // ` grave accent
  "\u00B4", // ´ acute accent
]);

/** The unit every apostrophe variant becomes in old-Latin text. */
export const TURNED_COMMA = "\u02BB";

/** Whole runs (lower-cased) that are converted as a unit rather than letter by letter. */
export const EXCEPTION_WORDS: Readonly<Record<string, string>> = frozenRecord({
  "\u0446\u0438\u0440\u043A": "sirk", // цирк
});

/** Old-Latin keys (lower case) and their replacements, tried in this order at every position. */
export const OLD_LATIN_DIGRAPHS: readonly (readonly [key: string, replacement: string])[] = Object.freeze([
  Object.freeze(["o\u02BB", "\u00F6"] as const), // oʻ -> ö
  Object.freeze(["g\u02BB", "\u011F"] as const), // gʻ -> ğ
  Object.freeze(["sh", "\u015F"] as const), // sh -> ş
  Object.freeze(["ch", "\u00E7"] as const), // ch -> ç
  Object.freeze(["\u014F", "\u00F6"] as const), // ŏ -> ö
]);

/** Lower-case Cyrillic units and their new-Latin output; е and ц have rules of their own. */
export const CYRILLIC_LETTERS: Readonly<Record<string, string>> = frozenRecord({
  "\u0430": "a", // а
  "\u0431": "b", // б
  "\u0432": "v", // в
  "\u0433": "g", // г
  "\u0434": "d", // д
  "\u0436": "j", // ж
  "\u0437": "z", // з
  "\u0438": "i", // и
  "\u0439": "y", // й
  "\u043A": "k", // к
  "\u043B": "l", // л
  "\u043C": "m", // м
  "\u043D": "n", // н
  "\u043E": "o", // о
  "\u043F": "p", // п
  "\u0440": "r", // р
  "\u0441": "s", // с
  "\u0442": "t", // т
  "\u0443": "u", // у
  "\u0444": "f", // ф
  "\u0445": "x", // х
  "\u0448": "\u015F", // ш -> ş
  "\u0447": "\u00E7", // ч -> ç
  "\u0451": "yo", // ё
  "\u044E": "yu", // ю
  "\u044F": "ya", // я
  "\u044D": "e", // э
  "\u045E": "\u00F6", // ў -> ö
  "\u0493": "\u011F", // ғ -> ğ
  "\u049B": "q", // қ
  "\u04B3": "h", // ҳ
  "\u044A": "\u02BC", // ъ -> ʼ
  "\u044C": "", // ь is dropped, except before о (see cyrillic.ts)
});

/** The Cyrillic vowels in both cases. */
export const CYRILLIC_VOWELS: readonly string[] = Object.freeze([
  "\u0430", "\u0435", "\u0451", "\u0438", "\u043E", "\u0443", "\u045E", "\u044D", "\u044E", "\u044F",
  "\u0410", "\u0415", "\u0401", "\u0418", "\u041E", "\u0423", "\u040E", "\u042D", "\u042E", "\u042F",
]);
