// Types a line the way the live pipeline does: keys are cut into words at a space or one of
// ".,!?;:", control characters forget the word being typed, and each finished word is
// replaced by `convert`'s answer. Gives what stays on screen.

const WORD_END_PUNCTUATION = ".,!?;:";
/** Words longer than this are left as typed by the host. */
export const MAX_REPLACED_WORD_CHARS = 100;

/** `convert(word, after)`: after is the terminator typed right before the word, or "". */
export type WordConverter = (word: string, after: string) => string;

function isControl(code: number): boolean {
  return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

export function typeLine(line: string, convert: WordConverter): string {
  let screen = "";
  let word: string[] = [];
  let lastEnd = "";
  let after = "";
  for (const c of line) {
    const code = c.codePointAt(0)!;
    if (c === " " || WORD_END_PUNCTUATION.includes(c)) {
      if (word.length > 0) {
        const text = word.join("");
        screen += word.length > MAX_REPLACED_WORD_CHARS ? text : convert(text, after);
        word = [];
      }
      screen += c;
      lastEnd = c;
    } else if (isControl(code)) {
      screen += word.join("") + c;
      word = [];
      lastEnd = "";
    } else {
      if (word.length === 0) after = lastEnd;
      word.push(c);
      lastEnd = "";
    }
  }
  // The line is followed by a space, which finishes its last word; the space is not shown.
  if (word.length > 0) {
    const text = word.join("");
    screen += word.length > MAX_REPLACED_WORD_CHARS ? text : convert(text, after);
  }
  return screen;
}
