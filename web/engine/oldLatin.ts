import { type Output, decode, outputFor, releaseLargeOutput, writeUnit } from "./buffer";
import { matchCase } from "./case";
import { OLD_LATIN, classCode } from "./segment";
import { APOSTROPHE_VARIANTS, OLD_LATIN_DIGRAPHS, TURNED_COMMA } from "./tables";

// Lookup arrays cover the units below U+0530, which hold every unit that lower-cases to the
// first unit of a key; the few old-Latin units above are looked at one by one.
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

// Units that make up a word, for telling a quotation mark from an apostrophe inside a word:
// letters, marks and digits, but no apostrophe variant and not ʻ itself.
const WORD_UNIT = /^[\p{L}\p{M}\p{N}]$/u;
const IS_WORD_UNIT = new Uint8Array(TABLE_SIZE);
for (let c = 0; c < TABLE_SIZE; c++) IS_WORD_UNIT[c] = WORD_UNIT.test(String.fromCharCode(c)) ? 1 : 0;
for (const unit of [...APOSTROPHE_VARIANTS, TURNED_COMMA]) IS_WORD_UNIT[unit.charCodeAt(0)] = 0;

function isWordUnit(code: number): boolean {
  if (Number.isNaN(code)) return false;
  if (code < TABLE_SIZE) return IS_WORD_UNIT[code] === 1;
  return !isApostrophe(code) && WORD_UNIT.test(String.fromCharCode(code));
}

/**
 * An apostrophe variant at the start or the end of a word is a quotation mark and stays as
 * typed ('OK' is no Uzbek word); one after o or g never gets here, the digraph takes it.
 */
function isQuotationMark(text: string, i: number): boolean {
  return !isWordUnit(text.charCodeAt(i - 1)) || !isWordUnit(text.charCodeAt(i + 1));
}

function normalLowerAt(code: number): number {
  return code < TABLE_SIZE ? NORMAL_LOWER[code]! : normalLower(code);
}

// What to do with each unit below U+0530: stop (it is not old-Latin), copy it, write ʻ for
// it, or try one key.
const STOP = 0;
const COPY = 1;
const APOSTROPHE = 2;
const KEY = 3; // KEY + the key's index in OLD_LATIN_DIGRAPHS
const ACTION = new Uint8Array(TABLE_SIZE);
for (let c = 0; c < TABLE_SIZE; c++) {
  if (classCode(c) === OLD_LATIN) ACTION[c] = IS_APOSTROPHE[c] === 1 ? APOSTROPHE : COPY;
}

const KEY_LENGTH: number[] = [];
const KEY_SECOND: number[] = [];
// The replacement in the case of the unit that starts the match, per unit.
const REPLACEMENT: string[] = new Array<string>(TABLE_SIZE).fill("");
OLD_LATIN_DIGRAPHS.forEach(([key, replacement], index) => {
  KEY_LENGTH.push(key.length);
  KEY_SECOND.push(key.length > 1 ? key.charCodeAt(1) : -1);
  for (let c = 0; c < TABLE_SIZE; c++) {
    if (NORMAL_LOWER[c] !== key.charCodeAt(0)) continue;
    // Runs are cut by class, so a key must start on an old-Latin unit.
    if (ACTION[c] === STOP) throw new Error("an old-Latin key starts outside the old-Latin class");
    // No two keys share a first unit, so at most one key can match at a position.
    if (ACTION[c]! >= KEY) throw new Error("two old-Latin keys share a first unit");
    ACTION[c] = KEY + index;
    REPLACEMENT[c] = matchCase(replacement, isApostrophe(c) ? TURNED_COMMA : String.fromCharCode(c));
    // Writers size their output by the input: a match must never write more than it reads.
    if (REPLACEMENT[c]!.length > key.length) throw new Error("an old-Latin replacement outgrows its key");
  }
});

/**
 * Converts the old-Latin run that starts at `start` (it ends at the first unit of another
 * class), appending at most one unit per input unit; gives the run's end.
 */
export function writeOldLatin(text: string, start: number, out: Output): number {
  const units = out.units;
  const n = text.length;
  let at = out.at;
  let i = start;
  while (i < n) {
    const c = text.charCodeAt(i);
    if (c >= TABLE_SIZE) {
      if (classCode(c) !== OLD_LATIN) break;
      units[at++] = isApostrophe(c) && !isQuotationMark(text, i) ? TURNED : c;
      i++;
      continue;
    }
    const action = ACTION[c]!;
    if (action === STOP) break;
    if (action >= KEY) {
      const key = action - KEY;
      const length = KEY_LENGTH[key]!;
      if (length === 1 || secondUnitMatches(text, i + 1, KEY_SECOND[key]!)) {
        const replacement = REPLACEMENT[c]!;
        for (let k = 0; k < replacement.length; k++) units[at++] = replacement.charCodeAt(k);
        i += length;
        continue;
      }
    }
    units[at++] = action === APOSTROPHE && !isQuotationMark(text, i) ? TURNED : c;
    i++;
  }
  out.at = at;
  return i;
}

function secondUnitMatches(text: string, i: number, expected: number): boolean {
  if (i >= text.length) return false;
  const c = text.charCodeAt(i);
  return classCode(c) === OLD_LATIN && normalLowerAt(c) === expected;
}

/**
 * Converts an old-Latin run to the new alphabet: oʻ gʻ sh ch ŏ, and apostrophes inside a word
 * to ʻ; quotation marks (an apostrophe at a word's start or end) stay as typed.
 */
export function convertOldLatin(text: string): string {
  const out = outputFor(text.length);
  // Keys lie within the class, so units of other classes are copied and cut nothing.
  let i = 0;
  while (i < text.length) {
    i = writeOldLatin(text, i, out);
    if (i < text.length) writeUnit(out, text.charCodeAt(i++));
  }
  const result = decode(out);
  releaseLargeOutput();
  return result;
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
