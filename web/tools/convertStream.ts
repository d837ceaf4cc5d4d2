import { transliterate_text } from "../engine/index";

/** Raised when the input bytes are not UTF-8; `line` is the 1-based line holding the fault. */
export class InvalidUtf8Error extends Error {
  constructor(readonly line: number) {
    super(`standard input is not valid UTF-8 text (line ${line})`);
  }
}

const LINE_FEED = 0x0a;

// fatal: bad bytes stop the run instead of turning silently into U+FFFD;
// ignoreBOM: a byte-order mark is text like any other and is passed through.
const decoder = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });

/** Decodes whole lines; `firstLine` is the number of the block's first line. */
function decodeLines(bytes: Uint8Array, firstLine: number): string {
  try {
    return decoder.decode(bytes);
  } catch {
    // Find the faulty line; a line feed byte never occurs inside a multi-byte character.
    let line = firstLine;
    let from = 0;
    for (let to = bytes.indexOf(LINE_FEED); to >= 0; to = bytes.indexOf(LINE_FEED, from)) {
      try {
        decoder.decode(bytes.subarray(from, to));
      } catch {
        break;
      }
      line++;
      from = to + 1;
    }
    throw new InvalidUtf8Error(line);
  }
}

function countLineFeeds(bytes: Uint8Array): number {
  let count = 0;
  for (let i = bytes.indexOf(LINE_FEED); i >= 0; i = bytes.indexOf(LINE_FEED, i + 1)) count++;
  return count;
}

/**
 * Converts a stream of UTF-8 bytes to the new alphabet, handing out whole lines with their
 * line endings exactly as read (LF, CRLF, or none at the very end). Only the current chunk
 * and the unfinished line are held at a time.
 *
 * A chunk's complete lines go through the engine in one call: a line break is a foreign
 * unit and no rule looks across one, so this gives the same text as one call per line.
 */
export async function convertStream(
  input: AsyncIterable<Uint8Array>,
  write: (text: string) => Promise<void>,
): Promise<void> {
  let unfinished: Uint8Array[] = []; // pieces of the line that has no line feed yet
  let line = 1; // number of the next line to convert
  for await (const chunk of input) {
    const lastFeed = chunk.lastIndexOf(LINE_FEED);
    if (lastFeed < 0) {
      unfinished.push(chunk);
      continue;
    }
    const complete = Buffer.concat([...unfinished, chunk.subarray(0, lastFeed + 1)]);
    unfinished = lastFeed + 1 < chunk.length ? [chunk.subarray(lastFeed + 1)] : [];
    const text = decodeLines(complete, line);
    line += countLineFeeds(complete);
    await write(transliterate_text(text));
  }
  const rest = Buffer.concat(unfinished);
  if (rest.length > 0) await write(transliterate_text(decodeLines(rest, line)));
}
