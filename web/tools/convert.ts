// Converts a whole document from standard input to standard output:
//   npm run --silent convert < in.txt > out.txt
// Input must be UTF-8. Exit status 0 on success; 1 when the input cannot be read or is not
// UTF-8, or the output cannot be written (a message on standard error names the problem,
// never the text); 2 on a usage error. Output already written stays written.
import { once } from "node:events";
import { fstatSync } from "node:fs";
import { InvalidUtf8Error, convertStream } from "./convertStream";

const USAGE = "usage: npm run --silent convert < in.txt > out.txt";

function fail(message: string, status: number): never {
  process.stderr.write(`convert: ${message}\n`);
  process.exit(status);
}

async function writeOut(text: string): Promise<void> {
  if (!process.stdout.write(text)) await once(process.stdout, "drain");
}

async function main(): Promise<void> {
  if (process.argv.length > 2) fail(`takes no arguments\n${USAGE}`, 2);
  process.stdout.on("error", (error: NodeJS.ErrnoException) =>
    fail(`cannot write standard output: ${error.code ?? error.message}`, 1),
  );
  try {
    // Node reads a directory on standard input as an empty stream; refuse it instead.
    if (fstatSync(0).isDirectory()) fail("cannot read standard input: it is a directory", 1);
  } catch (error) {
    fail(`cannot read standard input: ${(error as NodeJS.ErrnoException).code ?? (error as Error).message}`, 1);
  }
  try {
    await convertStream(process.stdin, writeOut);
  } catch (error) {
    if (error instanceof InvalidUtf8Error) fail(error.message, 1);
    const code = (error as NodeJS.ErrnoException).code;
    fail(`cannot read standard input: ${code ?? (error as Error).message}`, 1);
  }
}

await main();
