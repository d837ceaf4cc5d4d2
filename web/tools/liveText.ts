// Types each line of standard input as live transform would (word guard and engine, the
// system's dictionaries as installed) and prints what stays on screen.
//   --no-guard     the engine alone, as before the guard
//   --no-dictionaries   the guard's rules without the dictionaries
//   --no-context   no following of the field's language for unsettled words
import { createInterface } from "node:readline";
import { FieldContext, liveOutput } from "../guard/guard";
import { typeLine } from "../guard/liveTyping";
import { loadSystemLexicon } from "../guard/nodeDictionaries";

const args = new Set(process.argv.slice(2));
const guardOn = !args.has("--no-guard");
const lexicon = guardOn && !args.has("--no-dictionaries") ? loadSystemLexicon() : null;
const useContext = !args.has("--no-context");
// Each line is a field of its own: a Return ends it.
const context = new FieldContext();
const convert = (word: string, after: string) => liveOutput(word, after, lexicon, useContext ? context : undefined, guardOn);

const out: string[] = [];
const lines = createInterface({ input: process.stdin, crlfDelay: Infinity });
lines.on("line", (line) => {
  context.reset();
  out.push(typeLine(line, convert));
  if (out.length >= 1024) process.stdout.write(`${out.splice(0).join("\n")}\n`);
});
lines.on("close", () => {
  if (out.length > 0) process.stdout.write(`${out.join("\n")}\n`);
});
