// Converters write UTF-16 units into one reusable scratch array and turn them into a string
// once at the end: much cheaper than growing a string one short piece at a time.

const KEEP_UNITS = 1 << 16; // larger scratch arrays are dropped after use
let scratch = new Uint16Array(1024);

/** A scratch array with room for at least `units` units; valid until the next call. */
export function scratchFor(units: number): Uint16Array {
  if (scratch.length < units) scratch = new Uint16Array(Math.max(units, scratch.length * 2));
  return scratch;
}

const SHORT = 24; // below this, per-unit concatenation beats building an argument list
const CHUNK = 1024; // keeps argument lists short; measured fastest here

/** The units out[from, to) as a string (lone surrogates kept as they are). */
export function decode(out: Uint16Array, from: number, to: number): string {
  let text = "";
  if (to - from <= SHORT) {
    for (let i = from; i < to; i++) text += String.fromCharCode(out[i]!);
  } else {
    for (let i = from; i < to; i += CHUNK) {
      const chunk = out.subarray(i, Math.min(to, i + CHUNK));
      text += String.fromCharCode.apply(null, chunk as unknown as number[]);
    }
  }
  return text;
}

/** Lets a scratch array grown for a long text go, so it is not held between calls. */
export function releaseLargeScratch(): void {
  if (scratch.length > KEEP_UNITS) scratch = new Uint16Array(1024);
}

/** Writes the units of `text` at `at`; gives the position after them. */
export function writeString(out: Uint16Array, at: number, text: string): number {
  for (let i = 0; i < text.length; i++) out[at++] = text.charCodeAt(i);
  return at;
}
