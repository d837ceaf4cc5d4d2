import { isUpperUnit } from "./case";
import { EXCEPTION_WORDS } from "./tables";

interface Exception {
  key: string;
  lower: string;
  capitalised: string;
  capitals: string;
}

/** No exception's output is longer than this many units per unit of its key. */
export const EXCEPTION_GROWTH = 2;

const EXCEPTIONS: readonly Exception[] = Object.keys(EXCEPTION_WORDS).map((key) => {
  const lower = EXCEPTION_WORDS[key]!;
  const capitals = lower.toUpperCase();
  if (Math.max(lower.length, capitals.length) > key.length * EXCEPTION_GROWTH)
    throw new Error("an exception outgrows its key");
  return { key, lower, capitalised: lower.charAt(0).toUpperCase() + lower.slice(1), capitals };
});

/**
 * The exception's output for a whole run, or undefined when the run is no exception. A run in
 * capitals (no lower-case unit, some upper-case one) gives the output in capitals, as the
 * letter rules would; otherwise the run's first unit decides: «ЦИРК» «SIRK», «Цирк» «Sirk».
 */
export function lookupException(run: string): string | undefined {
  const key = run.toLowerCase();
  if (!Object.hasOwn(EXCEPTION_WORDS, key)) return undefined;
  const value = EXCEPTION_WORDS[key]!;
  if (run.toUpperCase() === run && key !== run) return value.toUpperCase();
  return isUpperUnit(run.charAt(0)) ? value.charAt(0).toUpperCase() + value.slice(1) : value;
}

// Lower case of units below U+0530 (all script units but two caseless quotation marks).
// Every one of them lower-cases to exactly one unit, so comparing unit by unit is exact.
const LOWER = new Uint16Array(0x530);
for (let c = 0; c < LOWER.length; c++) {
  const lower = String.fromCharCode(c).toLowerCase();
  LOWER[c] = lower.length === 1 ? lower.charCodeAt(0) : c;
}
// Case bits of the same units: UPPER_BIT when lower-casing changes the unit, LOWER_BIT when
// upper-casing does (a title-case unit has both), none for caseless units.
const UPPER_BIT = 1;
const LOWER_BIT = 2;
const CASE = new Uint8Array(0x530);
for (let c = 0; c < CASE.length; c++) {
  const unit = String.fromCharCode(c);
  CASE[c] = (unit.toLowerCase() !== unit ? UPPER_BIT : 0) | (unit.toUpperCase() !== unit ? LOWER_BIT : 0);
}

let minKeyLength = Infinity;
let maxKeyLength = 0;
for (const { key } of EXCEPTIONS) {
  minKeyLength = Math.min(minKeyLength, key.length);
  maxKeyLength = Math.max(maxKeyLength, key.length);
}

/**
 * `lookupException` of text[start, end) without slicing it. Only for script runs, whose
 * units all lower-case to a single unit.
 */
export function exceptionAt(text: string, start: number, end: number): string | undefined {
  const length = end - start;
  if (length < minKeyLength || length > maxKeyLength) return undefined;
  for (const exception of EXCEPTIONS) {
    const key = exception.key;
    if (key.length !== length) continue;
    let k = 0;
    for (; k < length; k++) {
      const c = text.charCodeAt(start + k);
      if ((c < 0x530 ? LOWER[c] : c) !== key.charCodeAt(k)) break;
    }
    if (k !== length) continue;
    // A match is rare: only now look at the case of every unit.
    let cases = 0;
    for (k = 0; k < length; k++) {
      const c = text.charCodeAt(start + k);
      if (c < 0x530) cases |= CASE[c]!;
    }
    if (cases === UPPER_BIT) return exception.capitals; // capitals, no lower-case unit
    const first = text.charCodeAt(start);
    return first < 0x530 && (CASE[first]! & UPPER_BIT) !== 0 ? exception.capitalised : exception.lower;
  }
  return undefined;
}
