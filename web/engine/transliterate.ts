import { decode, releaseLargeScratch, scratchFor, writeString } from "./buffer";
import { CYRILLIC_GROWTH, writeCyrillic } from "./cyrillic";
import { EXCEPTION_GROWTH, exceptionAt } from "./exceptions";
import { writeOldLatin } from "./oldLatin";
import { CYRILLIC, FOREIGN, SCRIPT_NAMES, classCode, runEnd } from "./segment";
import type { TransformFlag, TransformResult, TransformSegment } from "./types";

// Output units per input unit that the scratch array must have room for.
const GROWTH = Math.max(CYRILLIC_GROWTH, EXCEPTION_GROWTH, 1);

/**
 * Writes the output of the run text[start, end) of class `code` at `at`; gives the position
 * after it. Cyrillic flags go to `flags` when it is not null.
 */
function writeRun(
  text: string,
  start: number,
  end: number,
  code: number,
  out: Uint16Array,
  at: number,
  flags: TransformFlag[] | null,
): number {
  if (code === FOREIGN) {
    for (let i = start; i < end; i++) out[at++] = text.charCodeAt(i);
    return at;
  }
  // An exception replaces the whole run and records no flags.
  const exception = exceptionAt(text, start, end);
  if (exception !== undefined) return writeString(out, at, exception);
  if (code === CYRILLIC) return writeCyrillic(text, start, end, out, at, flags, start);
  return writeOldLatin(text, start, end, out, at);
}

/** Converts `text` run by run, with every segment and the Cyrillic spelling flags. */
export function transliterate(text: string): TransformResult {
  const segments: TransformSegment[] = [];
  const flags: TransformFlag[] = [];
  const n = text.length;
  let joined = "";
  let start = 0;
  while (start < n) {
    const code = classCode(text.charCodeAt(start));
    const end = runEnd(text, start, code);
    const source = text.slice(start, end);
    let output = source;
    if (code !== FOREIGN) {
      const out = scratchFor((end - start) * GROWTH);
      output = decode(out, 0, writeRun(text, start, end, code, out, 0, flags));
    }
    segments.push({ source, output, script: SCRIPT_NAMES[code]!, start, end });
    joined += output;
    start = end;
  }
  releaseLargeScratch();
  return { text: joined, segments, flags };
}

/** The converted text alone: `transliterate(text).text`, without segments or flags. */
export function transliterate_text(text: string): string {
  const n = text.length;
  const out = scratchFor(n * GROWTH);
  let at = 0;
  let start = 0;
  while (start < n) {
    const code = classCode(text.charCodeAt(start));
    const end = runEnd(text, start, code);
    at = writeRun(text, start, end, code, out, at, null);
    start = end;
  }
  const result = decode(out, 0, at);
  releaseLargeScratch();
  return result;
}
