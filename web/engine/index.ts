// The transform engine: Uzbek Cyrillic and old-Latin text to the new Latin alphabet.
// Every offset and length is counted in UTF-16 code units.
export type { ScriptClass, ScriptRun, TransformFlag, TransformResult, TransformSegment } from "./types";
export { APOSTROPHE_VARIANTS, CYRILLIC_LETTERS, CYRILLIC_VOWELS, EXCEPTION_WORDS, OLD_LATIN_DIGRAPHS } from "./tables";
export { matchCase } from "./case";
export { classifyChar, segmentByScript } from "./segment";
export { lookupException } from "./exceptions";
export { convertOldLatin, normalizeApostrophes } from "./oldLatin";
export { convertCyrillic } from "./cyrillic";
export { transliterate, transliterate_text } from "./transliterate";
