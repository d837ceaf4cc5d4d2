// Converters write UTF-16 units into one reusable array and turn them into a string once at
// the end: much cheaper than growing a string one short piece at a time.

const KEEP_UNITS = 1 << 16; // larger arrays are dropped after use
const SHORT = 24; // up to this, per-unit concatenation beats building an argument list
const CHUNK = 1024; // keeps argument lists short; measured fastest here

/** Output units, the position of the next one, and whether any unit may be a surrogate. */
export interface Output {
  units: Uint16Array;
  at: number;
  surrogates: boolean;
}

const output: Output = { units: new Uint16Array(1024), at: 0, surrogates: false };

/** Whether a unit is either half of a surrogate pair. */
export function isSurrogate(unit: number): boolean {
  return (unit & 0xf800) === 0xd800;
}

// The platform's UTF-16 decoder is the fastest way to a long string, but it replaces lone
// surrogates, so it is used only for output without surrogates, and only where the array's
// byte order is the decoder's.
const LITTLE_ENDIAN = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;
const utf16 = LITTLE_ENDIAN ? utf16Decoder() : undefined;

function utf16Decoder(): TextDecoder | undefined {
  try {
    return new TextDecoder("utf-16le", { ignoreBOM: true });
  } catch {
    return undefined; // no such decoder here: the portable way serves
  }
}

/** The shared output, emptied, with room for at least `units` units; valid until the next call. */
export function outputFor(units: number): Output {
  if (output.units.length < units) output.units = new Uint16Array(Math.max(units, output.units.length * 2));
  output.at = 0;
  output.surrogates = false;
  return output;
}

/** The units written from `from` on, as a string (lone surrogates kept as they are). */
export function decode(out: Output, from = 0): string {
  const units = out.units;
  const to = out.at;
  let text = "";
  if (to - from <= SHORT) {
    for (let i = from; i < to; i++) text += String.fromCharCode(units[i]!);
  } else if (utf16 !== undefined && !out.surrogates) {
    text = utf16.decode(units.subarray(from, to));
  } else {
    for (let i = from; i < to; i += CHUNK) {
      const chunk = units.subarray(i, Math.min(to, i + CHUNK));
      text += String.fromCharCode.apply(null, chunk as unknown as number[]);
    }
  }
  return text;
}

/** Lets an array grown for a long text go, so it is not held between calls. */
export function releaseLargeOutput(): void {
  if (output.units.length > KEEP_UNITS) output.units = new Uint16Array(1024);
}

/** Appends the units of `text`. */
export function writeString(out: Output, text: string): void {
  const units = out.units;
  let at = out.at;
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    if (isSurrogate(unit)) out.surrogates = true;
    units[at++] = unit;
  }
  out.at = at;
}

/** Appends one unit of any kind. */
export function writeUnit(out: Output, unit: number): void {
  if (isSurrogate(unit)) out.surrogates = true;
  out.units[out.at++] = unit;
}
