import { type Output, decode, isSurrogate, outputFor, releaseLargeOutput, writeString } from "./buffer";
import { CYRILLIC_GROWTH, writeCyrillic } from "./cyrillic";
import { EXCEPTION_GROWTH, exceptionAt } from "./exceptions";
import { writeOldLatin } from "./oldLatin";
import { CYRILLIC, FOREIGN, SCRIPT_NAMES, classCode } from "./segment";
import type { TransformFlag, TransformResult, TransformSegment } from "./types";

// Output units per input unit that the output must have room for.
const GROWTH = Math.max(CYRILLIC_GROWTH, EXCEPTION_GROWTH, 1);

/** Copies the foreign run that starts at `start`; gives its end. */
function writeForeign(text: string, start: number, out: Output): number {
  const units = out.units;
  const n = text.length;
  let at = out.at;
  let i = start;
  for (; i < n; i++) {
    const c = text.charCodeAt(i);
    if (classCode(c) !== FOREIGN) break;
    if (isSurrogate(c)) out.surrogates = true;
    units[at++] = c;
  }
  out.at = at;
  return i;
}

/**
 * Converts the run of class `code` that starts at `start` and gives its end. The run is
 * written first and replaced when, now that its length is known, it turns out to be an
 * exception; an exception records no flags.
 */
function writeRun(text: string, start: number, code: number, out: Output, flags: TransformFlag[] | null): number {
  if (code === FOREIGN) return writeForeign(text, start, out);
  const from = out.at;
  const flagCount = flags === null ? 0 : flags.length;
  const end = code === CYRILLIC ? writeCyrillic(text, start, out, flags, start) : writeOldLatin(text, start, out);
  const exception = exceptionAt(text, start, end);
  if (exception !== undefined) {
    out.at = from;
    writeString(out, exception);
    if (flags !== null) flags.length = flagCount;
  }
  return end;
}

/** Converts `text` run by run, with every segment and the Cyrillic spelling flags. */
export function transliterate(text: string): TransformResult {
  const segments: TransformSegment[] = [];
  const flags: TransformFlag[] = [];
  const out = outputFor(text.length * GROWTH);
  let joined = "";
  let start = 0;
  while (start < text.length) {
    const code = classCode(text.charCodeAt(start));
    const from = out.at;
    const end = writeRun(text, start, code, out, flags);
    const source = text.slice(start, end);
    const output = code === FOREIGN ? source : decode(out, from);
    segments.push({ source, output, script: SCRIPT_NAMES[code]!, start, end });
    joined += output;
    start = end;
  }
  releaseLargeOutput();
  return { text: joined, segments, flags };
}

/** The converted text alone: `transliterate(text).text`, without segments or flags. */
export function transliterate_text(text: string): string {
  const out = outputFor(text.length * GROWTH);
  let start = 0;
  while (start < text.length) start = writeRun(text, start, classCode(text.charCodeAt(start)), out, null);
  const result = decode(out);
  releaseLargeOutput();
  return result;
}
