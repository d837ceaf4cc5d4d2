import { decode, scratchFor } from "./buffer";
import { matchCase } from "./case";
import { APOSTROPHE_VARIANTS, OLD_LATIN_DIGRAPHS, TURNED_COMMA } from "./tables";

// Lookup arrays cover the units below U+0530, which hold every unit that lower-cases to the
// first unit of a key; the two apostrophe variants above are checked by hand.
const TABLE_SIZE = 0x530;
const TURNED = TURNED_COMMA.charCodeAt(0);

const IS_APOSTROPHE = new Uint8Array(TABLE_SIZE);
const HIGH_APOSTROPHES: number[] = [];
for (const unit of APOSTROPHE_VARIANTS) {
  const code = unit.charCodeAt(0);
  if (code < TABLE_SIZE) IS_APOSTROPHE[code] = 1;
  else HIGH_APOSTROPHES.push(code);
}
const [HIGH_A = -1, HIGH_B = -1] = HIGH_APOSTROPHES;
if (HIGH_APOSTROPHES.length > 2) throw new Error("isApostrophe handles at most two units above U+0530");

function isApostrophe(code: number): boolean {
  return code < TABLE_SIZE ? IS_APOSTROPHE[code] === 1 : code === HIGH_A || code === HIGH_B;
}

/** One unit after apostrophe normalisation and lower-casing, as keys are compared with it. */
function normalLower(code: number): number {
  if (isApostrophe(code)) return TURNED;
  const lower = String.fromCharCode(code).toLowerCase();
  return lower.length === 1 ? lower.charCodeAt(0) : code;
}

const NORMAL_LOWER = new Uint16Array(TABLE_SIZE);
for (let c = 0; c < TABLE_SIZE; c++) NORMAL_LOWER[c] = normalLower(c);

function normalLowerAt(code: number): number {
  return code < TABLE_SIZE ? NORMAL_LOWER[code]! : normalLower(code);
}

// What to do with each unit below U+0530: copy it, write ʻ for it, or try one key.
const COPY = 0;
const APOSTROPHE = 1;
const KEY = 2; // KEY + the key's index in OLD_LATIN_DIGRAPHS
const ACTION = new Uint8Array(TABLE_SIZE);
for (let c = 0; c < TABLE_SIZE; c++) if (IS_APOSTROPHE[c] === 1) ACTION[c] = APOSTROPHE;

const KEY_LENGTH: number[] = [];
const KEY_SECOND: number[] = [];
// The replacement in the case of the unit that starts the match, per unit.
const REPLACEMENT: string[] = new Array<string>(TABLE_SIZE).fill("");
OLD_LATIN_DIGRAPHS.forEach(([key, replacement], index) => {
  KEY_LENGTH.push(key.length);
  KEY_SECOND.push(key.length > 1 ? key.charCodeAt(1) : -1);
  for (let c = 0; c < TABLE_SIZE; c++) {
    if (NORMAL_LOWER[c] !== key.charCodeAt(0)) continue;
    // No two keys share a first unit, so at most one key can match at a position.
    if (ACTION[c]! >= KEY) throw new Error("two old-Latin keys share a first unit");
    ACTION[c] = KEY + index;
    REPLACEMENT[c] = matchCase(replacement, isApostrophe(c) ? TURNED_COMMA : String.fromCharCode(c));
    // Writers size their output by the input: a match must never write more than it reads.
    if (REPLACEMENT[c]!.length > key.length) throw new Error("an old-Latin replacement outgrows its key");
  }
});

/**
 * Writes the old-Latin conversion of text[start, end) into `out` at `at` (at most one unit
 * per input unit); gives the position after it.
 */
export function writeOldLatin(text: string, start: number, end: number, out: Uint16Array, at: number): number {
  let i = start;
  while (i < end) {
    const c = text.charCodeAt(i);
    if (c >= TABLE_SIZE) {
      out[at++] = c === HIGH_A || c === HIGH_B ? TURNED : c;
      i++;
      continue;
    }
    const action = ACTION[c]!;
    if (action >= KEY) {
      const key = action - KEY;
      const length = KEY_LENGTH[key]!;
      if (length === 1 || (i + 1 < end && normalLowerAt(text.charCodeAt(i + 1)) === KEY_SECOND[key])) {
        const replacement = REPLACEMENT[c]!;
        for (let k = 0; k < replacement.length; k++) out[at++] = replacement.charCodeAt(k);
        i += length;
        continue;
      }
    }
    out[at++] = action === APOSTROPHE ? TURNED : c;
    i++;
  }
  return at;
}

/** Converts an old-Latin run to the new alphabet: oʻ gʻ sh ch ŏ, and apostrophes to ʻ. */
export function convertOldLatin(text: string): string {
  const out = scratchFor(text.length);
  return decode(out, 0, writeOldLatin(text, 0, text.length, out, 0));
}

/** Replaces every apostrophe variant by ʻ U+02BB; the length never changes. */
export function normalizeApostrophes(text: string): string {
  let out = "";
  let copied = 0;
  for (let i = 0; i < text.length; i++) {
    if (!isApostrophe(text.charCodeAt(i))) continue;
    out += text.slice(copied, i) + TURNED_COMMA;
    copied = i + 1;
  }
  return copied === 0 ? text : out + text.slice(copied);
}
