import { APOSTROPHE_VARIANTS } from "./tables";
import type { ScriptClass, ScriptRun } from "./types";

// Class codes used by the hot loops; SCRIPT_NAMES turns them back into names.
export const FOREIGN = 0;
export const OLD_LATIN = 1;
export const CYRILLIC = 2;
export const SCRIPT_NAMES: readonly ScriptClass[] = Object.freeze(["foreign", "old-latin", "cyrillic"]);

// Every non-foreign unit but two apostrophe variants lies below U+0530, so a small table
// answers nearly every lookup and the two quotation marks are checked by hand.
const TABLE_SIZE = 0x530;
const CLASS_TABLE = new Uint8Array(TABLE_SIZE);
const HIGH_OLD_LATIN: number[] = [];

function markOldLatin(code: number): void {
  if (code < TABLE_SIZE) CLASS_TABLE[code] = OLD_LATIN;
  else HIGH_OLD_LATIN.push(code);
}

for (let c = 0x41; c <= 0x5a; c++) markOldLatin(c);
for (let c = 0x61; c <= 0x7a; c++) markOldLatin(c);
for (const c of [0xc7, 0xe7, 0x15e, 0x15f, 0x11e, 0x11f, 0x14e, 0x14f, 0xd6, 0xf6, 0x2bb]) markOldLatin(c);
for (const unit of APOSTROPHE_VARIANTS) markOldLatin(unit.charCodeAt(0));
// Cyrillic and Cyrillic Supplement, whole; set last so nothing can shadow it.
CLASS_TABLE.fill(CYRILLIC, 0x400, 0x530);

const [HIGH_A = -1, HIGH_B = -1] = HIGH_OLD_LATIN;
if (HIGH_OLD_LATIN.length > 2) throw new Error("classCode handles at most two units above U+0530");

/** The class code of one UTF-16 unit (NaN, as for a position past the end, is foreign). */
export function classCode(code: number): number {
  if (code < TABLE_SIZE) return CLASS_TABLE[code]!;
  return code === HIGH_A || code === HIGH_B ? OLD_LATIN : FOREIGN;
}

/** The script class of the first unit of `unit`; the empty string counts as foreign. */
export function classifyChar(unit: string): ScriptClass {
  return SCRIPT_NAMES[classCode(unit.charCodeAt(0))] ?? "foreign";
}

/** Index just past the run of `code`-class units that starts at `start`. */
export function runEnd(text: string, start: number, code: number): number {
  const n = text.length;
  let end = start + 1;
  while (end < n && classCode(text.charCodeAt(end)) === code) end++;
  return end;
}

/** Cuts `text` into maximal runs of one class, in order. */
export function segmentByScript(text: string): ScriptRun[] {
  const runs: ScriptRun[] = [];
  const n = text.length;
  let start = 0;
  while (start < n) {
    const code = classCode(text.charCodeAt(start));
    const end = runEnd(text, start, code);
    runs.push({ text: text.slice(start, end), script: SCRIPT_NAMES[code] ?? "foreign", start, end });
    start = end;
  }
  return runs;
}
