import { decode, scratchFor, writeString as write } from "./buffer";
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

const LOWER_E = "\u0435";
const LOWER_TS = "\u0446";
const HARD_SIGN = 0x044a;
const SOFT_SIGN = 0x044c;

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

function isBasicLetter(code: number): boolean {
  return (code >= 0x0430 && code <= 0x044f) || (code >= 0x0410 && code <= 0x042f) || code === 0x0451 || code === 0x0401;
}

const VOWEL_CODES = new Set(CYRILLIC_VOWELS.map((unit) => unit.charCodeAt(0)));

for (let k = 0; k < SIZE; k++) {
  const code = BASE + k;
  const unit = String.fromCharCode(code);
  const lower = unit.toLowerCase();
  UPPER[k] = isUpperUnit(unit) ? 1 : 0;
  if (lower === LOWER_E) KIND[k] = LETTER_E;
  else if (lower === LOWER_TS) KIND[k] = LETTER_TS;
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
    (vowel || code === HARD_SIGN || code === SOFT_SIGN ? VOWEL_OR_SIGN : 0);
}

// Spellings of е (by case, then e / ye) and of ц (by case).
const E_SPELLING: readonly (readonly [e: string, ye: string])[] = [
  ["e", "ye"],
  [matchCase("e", "\u0415"), matchCase("ye", "\u0415")],
];
const TS_SPELLING: readonly string[] = ["s", matchCase("s", "\u0426")];

function beforeE(code: number): number {
  const k = code - BASE;
  return k >= 0 && k < SIZE ? BEFORE_E[k]! : 0;
}

/**
 * Writes the Cyrillic conversion of text[start, end) into `out` at `at` (room for
 * CYRILLIC_GROWTH units per input unit); gives the position after it. Flags, when asked
 * for, are appended with offset `offset` + the unit's index inside the range.
 */
export function writeCyrillic(
  text: string,
  start: number,
  end: number,
  out: Uint16Array,
  at: number,
  flags: TransformFlag[] | null,
  offset: number,
): number {
  for (let i = start; i < end; i++) {
    const code = text.charCodeAt(i);
    const k = code - BASE;
    if (k < 0 || k >= SIZE) {
      out[at++] = code;
      continue;
    }
    const kind = KIND[k];
    if (kind === PLAIN) {
      const length = OUT_LENGTH[k];
      if (length !== 0) {
        out[at++] = OUT_FIRST[k]!;
        if (length === 2) out[at++] = OUT_SECOND[k]!;
      }
    } else if (kind === LETTER_E) {
      const previous = i === start ? 0 : beforeE(text.charCodeAt(i - 1));
      const ye = (previous & LETTER_OR_VOWEL) === 0 || (previous & VOWEL_OR_SIGN) !== 0;
      at = write(out, at, E_SPELLING[UPPER[k]!]![ye ? 1 : 0]!);
      if (flags !== null) {
        const position = offset + (i - start);
        flags.push({
          start: position,
          end: position + 1,
          chosen: ye ? "ye" : "e",
          alternatives: [ye ? "e" : "ye"],
          reason: "cyrillic-e-position",
        });
      }
    } else {
      at = write(out, at, TS_SPELLING[UPPER[k]!]!);
      if (flags !== null) {
        const position = offset + (i - start);
        flags.push({ start: position, end: position + 1, chosen: "s", alternatives: ["c"], reason: "cyrillic-ts" });
      }
    }
  }
  return at;
}

/** Converts a Cyrillic run; `start` is the run's offset in the whole input, used for flags. */
export function convertCyrillic(text: string, start = 0): { output: string; flags: TransformFlag[] } {
  const flags: TransformFlag[] = [];
  const out = scratchFor(text.length * CYRILLIC_GROWTH);
  const output = decode(out, 0, writeCyrillic(text, 0, text.length, out, 0, flags, start));
  return { output, flags };
}
