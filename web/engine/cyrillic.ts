import { type Output, decode, outputFor, releaseLargeOutput, writeUnit } from "./buffer";
import { isUpperUnit, matchCase } from "./case";
import { CYRILLIC_LETTERS, CYRILLIC_VOWELS } from "./tables";
import type { TransformFlag } from "./types";

// Per-unit tables over the Cyrillic and Cyrillic Supplement blocks, derived once from the
// letter tables and the default case mappings. Units outside the blocks lower-case to no key
// and are neither vowels nor basic letters, so they are copied and count as word breaks.
const BASE = 0x400;
const SIZE = 0x130;

/** No output of this converter is longer than this many units per input unit. */
export const CYRILLIC_GROWTH = 2;

const PLAIN = 0;
const LETTER_E = 1;
const LETTER_TS = 2;
const SOFT_SIGN = 3;

const LOWER_E = "\u0435";
const LOWER_TS = "\u0446";
const LOWER_HARD_SIGN = "\u044a";
const LOWER_SOFT_SIGN = "\u044c";
const LOWER_O = 0x043e;
const UPPER_O = 0x041e;

const KIND = new Uint8Array(SIZE);
const UPPER = new Uint8Array(SIZE);
// A plain unit's output, as up to two units and a length.
const OUT_LENGTH = new Uint8Array(SIZE);
const OUT_FIRST = new Uint16Array(SIZE);
const OUT_SECOND = new Uint16Array(SIZE);

// Bits describing a unit as the one before an "е".
const LETTER_OR_VOWEL = 1; // the "е" after it is not at the start of a word
const VOWEL_OR_SIGN = 2; // the "е" after it is "ye" all the same
const BEFORE_E = new Uint8Array(SIZE);

// ғ, қ and ҳ lie outside а to я but are Uzbek consonants like the rest: «ҳеч» is «heç».
const UZBEK_LETTERS_BEYOND_YA = new Set([0x0493, 0x049b, 0x04b3, 0x0492, 0x049a, 0x04b2]);

function isBasicLetter(code: number): boolean {
  return (
    (code >= 0x0430 && code <= 0x044f) ||
    (code >= 0x0410 && code <= 0x042f) ||
    code === 0x0451 ||
    code === 0x0401 ||
    UZBEK_LETTERS_BEYOND_YA.has(code)
  );
}

const VOWEL_CODES = new Set(CYRILLIC_VOWELS.map((unit) => unit.charCodeAt(0)));

for (let k = 0; k < SIZE; k++) {
  const code = BASE + k;
  const unit = String.fromCharCode(code);
  const lower = unit.toLowerCase();
  UPPER[k] = isUpperUnit(unit) ? 1 : 0;
  if (lower === LOWER_E) KIND[k] = LETTER_E;
  else if (lower === LOWER_TS) KIND[k] = LETTER_TS;
  else if (lower === LOWER_SOFT_SIGN) KIND[k] = SOFT_SIGN;
  else {
    const output = Object.hasOwn(CYRILLIC_LETTERS, lower) ? matchCase(CYRILLIC_LETTERS[lower]!, unit) : unit;
    if (output.length > CYRILLIC_GROWTH) throw new Error("a Cyrillic output is longer than two units");
    OUT_LENGTH[k] = output.length;
    OUT_FIRST[k] = output.charCodeAt(0) || 0;
    OUT_SECOND[k] = output.charCodeAt(1) || 0;
  }
  const vowel = VOWEL_CODES.has(code);
  BEFORE_E[k] =
    (vowel || isBasicLetter(code) ? LETTER_OR_VOWEL : 0) |
    (vowel || lower === LOWER_HARD_SIGN || lower === LOWER_SOFT_SIGN ? VOWEL_OR_SIGN : 0);
}

// Spellings of е (by case, then e / ye) and of ц (by case).
const E_SPELLING: readonly (readonly [e: string, ye: string])[] = [
  ["e", "ye"],
  [matchCase("e", "\u0415"), matchCase("ye", "\u0415")],
];
const TS_SPELLING: readonly string[] = ["s", matchCase("s", "\u0426")];
// The soft sign is dropped, but ьо is written yo: before о the sign gives its y (by case).
const SOFT_SIGN_Y: readonly number[] = ["y", matchCase("y", "\u042C")].map((y) => y.charCodeAt(0));

/**
 * Converts the Cyrillic run that starts at `start` (it ends at the first unit outside the
 * Cyrillic blocks), appending at most CYRILLIC_GROWTH units per input unit; gives the run's
 * end. Flags, when asked for, are appended with offset `offset` + the unit's index in the run.
 */
export function writeCyrillic(
  text: string,
  start: number,
  out: Output,
  flags: TransformFlag[] | null,
  offset: number,
): number {
  const units = out.units;
  const n = text.length;
  let at = out.at;
  let i = start;
  for (; i < n; i++) {
    const k = text.charCodeAt(i) - BASE;
    if (k < 0 || k >= SIZE) break;
    const kind = KIND[k];
    if (kind === PLAIN) {
      const length = OUT_LENGTH[k];
      if (length !== 0) {
        units[at++] = OUT_FIRST[k]!;
        if (length === 2) units[at++] = OUT_SECOND[k]!;
      }
      continue;
    }
    let spelling: string;
    if (kind === LETTER_E) {
      const previous = i === start ? 0 : BEFORE_E[text.charCodeAt(i - 1) - BASE]!;
      const ye = (previous & LETTER_OR_VOWEL) === 0 || (previous & VOWEL_OR_SIGN) !== 0;
      spelling = E_SPELLING[UPPER[k]!]![ye ? 1 : 0]!;
      if (flags !== null) flags.push(flag(offset + (i - start), ye ? "ye" : "e", ye ? "e" : "ye", "cyrillic-e-position"));
    } else if (kind === LETTER_TS) {
      spelling = TS_SPELLING[UPPER[k]!]!;
      if (flags !== null) flags.push(flag(offset + (i - start), "s", "c", "cyrillic-ts"));
    } else {
      // The soft sign: nothing, or its y before о.
      const next = text.charCodeAt(i + 1);
      if (next === LOWER_O || next === UPPER_O) units[at++] = SOFT_SIGN_Y[UPPER[k]!]!;
      continue;
    }
    for (let u = 0; u < spelling.length; u++) units[at++] = spelling.charCodeAt(u);
  }
  out.at = at;
  return i;
}

function flag(start: number, chosen: string, alternative: string, reason: TransformFlag["reason"]): TransformFlag {
  return { start, end: start + 1, chosen, alternatives: [alternative], reason };
}

/** Converts a Cyrillic run; `start` is the run's offset in the whole input, used for flags. */
export function convertCyrillic(text: string, start = 0): { output: string; flags: TransformFlag[] } {
  const flags: TransformFlag[] = [];
  const out = outputFor(text.length * CYRILLIC_GROWTH);
  // Other units are copied; an "е" after one of them is at a word start, as at a run start.
  let i = 0;
  while (i < text.length) {
    i = writeCyrillic(text, i, out, flags, start + i);
    if (i < text.length) writeUnit(out, text.charCodeAt(i++));
  }
  const output = decode(out);
  releaseLargeOutput();
  return { output, flags };
}
