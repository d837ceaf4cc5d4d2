// A slow, literal implementation of the engine's rules, written independently of the fast
// tables, for property tests to compare against. Strings, Sets and toLowerCase only.
import type { ScriptClass, TransformFlag, TransformResult, TransformSegment } from "../types";

const APOSTROPHES = new Set(["'", "\u2018", "\u2019", "\u02BC", "\u02B9", "`", "\u00B4"]);
const OLD_LATIN_EXTRA = new Set(["Ç", "ç", "Ş", "ş", "Ğ", "ğ", "Ŏ", "ŏ", "Ö", "ö", "\u02BB"]);
const DIGRAPHS: [string, string][] = [
  ["o\u02BB", "ö"],
  ["g\u02BB", "ğ"],
  ["sh", "ş"],
  ["ch", "ç"],
  ["ŏ", "ö"],
];
const LETTERS: Record<string, string> = {
  а: "a", б: "b", в: "v", г: "g", д: "d", ж: "j", з: "z", и: "i", й: "y", к: "k", л: "l",
  м: "m", н: "n", о: "o", п: "p", р: "r", с: "s", т: "t", у: "u", ф: "f", х: "x", ш: "ş",
  ч: "ç", ё: "yo", ю: "yu", я: "ya", э: "e", ў: "ö", ғ: "ğ", қ: "q", ҳ: "h", ъ: "\u02BC", ь: "",
};
const VOWELS = new Set([..."аеёиоуўэюяАЕЁИОУЎЭЮЯ"]);

export function refClassify(unit: string): ScriptClass {
  const c = unit.charCodeAt(0);
  if (c >= 0x400 && c <= 0x52f) return "cyrillic";
  if ((c >= 0x41 && c <= 0x5a) || (c >= 0x61 && c <= 0x7a)) return "old-latin";
  if (OLD_LATIN_EXTRA.has(unit) || APOSTROPHES.has(unit)) return "old-latin";
  return "foreign";
}

export function refMatchCase(output: string, source: string): string {
  if (source.toLowerCase() === source) return output;
  if (output.length > 1) return output[0]!.toUpperCase() + output.slice(1);
  return output.toUpperCase();
}

function lowerUnits(text: string): string {
  return [...Array(text.length).keys()].map((i) => text[i]!.toLowerCase()).join("");
}

// Keys are compared unit by unit with the lower case of each unit.
const keyAt = (normal: string, i: number, key: string) =>
  [...key].every((k, offset) => normal[i + offset]?.toLowerCase() === k);

// A letter, mark or digit: part of a word. Apostrophes and ʻ are not.
const isWordUnit = (u: string | undefined) =>
  u !== undefined && /^[\p{L}\p{M}\p{N}]$/u.test(u) && !APOSTROPHES.has(u) && u !== "\u02BB";

// `before` and `after` are the units around the run in the whole text, "" at its ends. An
// apostrophe at the start or end of a word is a quotation mark and is copied as typed.
export function refOldLatin(text: string, before = "", after = ""): string {
  const around = before + text + after;
  const shift = before.length;
  const quotation = (i: number) => !isWordUnit(around[shift + i - 1]) || !isWordUnit(around[shift + i + 1]);
  const normal = [...Array(text.length).keys()].map((i) => (APOSTROPHES.has(text[i]!) ? "\u02BB" : text[i]!)).join("");
  let out = "";
  let i = 0;
  while (i < normal.length) {
    const hit = DIGRAPHS.find(([key]) => keyAt(normal, i, key));
    if (hit) {
      out += refMatchCase(hit[1], normal[i]!);
      i += hit[0].length;
    } else {
      out += APOSTROPHES.has(text[i]!) && quotation(i) ? text[i] : normal[i];
      i++;
    }
  }
  return out;
}

// а to я, ё, and the Uzbek letters ғ, қ, ҳ, in either case.
const isBasic = (u: string) => /^[а-яёғқҳ]$/.test(u.toLowerCase());

export function refCyrillic(text: string, offset: number, flags: TransformFlag[]): string {
  let out = "";
  for (let i = 0; i < text.length; i++) {
    const unit = text[i]!;
    const lower = unit.toLowerCase();
    const prev = i > 0 ? text[i - 1]! : undefined;
    const next = i + 1 < text.length ? text[i + 1]! : undefined;
    const wordStart = prev === undefined || !(VOWELS.has(prev) || isBasic(prev));
    if (lower === "е") {
      const afterVowel = prev !== undefined && (VOWELS.has(prev) || ["ъ", "ь"].includes(prev.toLowerCase()));
      const chosen = wordStart || afterVowel ? "ye" : "e";
      out += refMatchCase(chosen, unit);
      const start = offset + i;
      flags.push({ start, end: start + 1, chosen, alternatives: [chosen === "ye" ? "e" : "ye"], reason: "cyrillic-e-position" });
    } else if (lower === "ц") {
      out += refMatchCase("s", unit);
      flags.push({ start: offset + i, end: offset + i + 1, chosen: "s", alternatives: ["c"], reason: "cyrillic-ts" });
    } else if (lower === "ь" && (next === "о" || next === "О")) out += refMatchCase("y", unit);
    else if (Object.hasOwn(LETTERS, lower)) out += refMatchCase(LETTERS[lower]!, unit);
    else out += unit;
  }
  return out;
}

export function refTransliterate(text: string): TransformResult {
  const segments: TransformSegment[] = [];
  const flags: TransformFlag[] = [];
  let start = 0;
  while (start < text.length) {
    const script = refClassify(text[start]!);
    let end = start + 1;
    while (end < text.length && refClassify(text[end]!) === script) end++;
    const source = text.slice(start, end);
    let output: string;
    if (script === "foreign") output = source;
    else if (lowerUnits(source) === "цирк")
      // In capitals when no unit is lower case; otherwise the first unit gives the case.
      output = source.toUpperCase() === source ? "SIRK" : refMatchCase("s", source[0]!) + "irk";
    else if (script === "old-latin") output = refOldLatin(source, text[start - 1] ?? "", text[end] ?? "");
    else output = refCyrillic(source, start, flags);
    segments.push({ source, output, script, start, end });
    start = end;
  }
  return { text: segments.map((s) => s.output).join(""), segments, flags };
}
