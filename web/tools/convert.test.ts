import { spawn } from "node:child_process";
import { openSync, closeSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { transliterate_text } from "../engine/index";
import { InvalidUtf8Error, convertStream } from "./convertStream";

const WEB = fileURLToPath(new URL("..", import.meta.url));
const HANG_GUARD = 60_000;

interface Outcome {
  status: number | null;
  stdout: string;
  stderr: string;
}

const CONVERT = [process.execPath, "--import", "tsx", "tools/convert.ts"];

/** Runs the converter as a user would, with `input` or an open file descriptor as stdin. */
function convert(input: string | Buffer | number, args: string[] = [], command = CONVERT): Promise<Outcome> {
  const child = spawn(command[0]!, [...command.slice(1), ...args], {
    cwd: WEB,
    stdio: [typeof input === "number" ? input : "pipe", "pipe", "pipe"],
    timeout: HANG_GUARD,
  });
  const stdout: Buffer[] = [];
  const stderr: Buffer[] = [];
  child.stdout!.on("data", (chunk: Buffer) => stdout.push(chunk));
  child.stderr!.on("data", (chunk: Buffer) => stderr.push(chunk));
  if (typeof input !== "number") child.stdin!.end(input);
  return new Promise((resolve, reject) => {
    child.on("error", reject);
    child.on("close", (status) =>
      resolve({ status, stdout: Buffer.concat(stdout).toString("utf8"), stderr: Buffer.concat(stderr).toString("utf8") }),
    );
  });
}

// Each case starts its own process; they run side by side.
describe.concurrent("convert", () => {
  it.each([
    ["CRLF, a lone CR, blank lines, a BOM and no final newline", "\uFEFFSalom, ер!\r\n\n\r\nа\rш\r\nшаҳар", "\uFEFFSalom, yer!\r\n\n\r\na\rş\r\nşahar"],
    ["a final newline", "o'zbek\nцирк\n", "özbek\nsirk\n"],
    ["empty input", "", ""],
  ])("keeps line endings exactly: %s", async (_, input, output) => {
    const result = await convert(input);
    expect(result).toEqual({ status: 0, stdout: output, stderr: "" });
  }, HANG_GUARD);

  it("writes е after ғ, қ, ҳ and the capital signs, ьо, and an exception in capitals", async () => {
    const result = await convert(
      "ҳеч Ҳеч мавқега ҳештег ҚЕ\nСЪЕЗД ОБЪЕКТ Ъе\nбульон Павильон БАТАЛЬОН почтальонлар фильм\nЦИРК Цирк цИРК\n",
    );
    expect(result).toEqual({
      status: 0,
      stdout: "heç Heç mavqega heşteg QE\nSʼYeZD OBʼYeKT ʼye\nbulyon Pavilyon BATALYON poçtalyonlar film\nSIRK Sirk sirk\n",
      stderr: "",
    });
  }, HANG_GUARD);

  it("converts everyday running text through npm, as documented", async () => {
    const fixtures = new URL("../engine/testing/fixtures/", import.meta.url);
    const fd = openSync(new URL("everyday.cyrillic.txt", fixtures), "r");
    try {
      const result = await convert(fd, [], ["npm", "run", "--silent", "convert"]);
      const latin = readFileSync(new URL("everyday.latin.txt", fixtures), "utf8");
      expect(result).toEqual({ status: 0, stdout: latin, stderr: "" });
    } finally {
      closeSync(fd);
    }
  }, HANG_GUARD);

  it("converts input larger than one pipe read, with a long last line", async () => {
    const lines = "Ўзбекистон — O'zbekiston, ёз, цирк\r\n".repeat(8000);
    const input = lines + "шаҳар ".repeat(30_000);
    const result = await convert(input);
    expect(result.status).toBe(0);
    expect(result.stdout).toBe(transliterate_text(input));
  }, HANG_GUARD);

  it("refuses bytes that are not UTF-8, naming the line but not the text", async () => {
    const result = await convert(Buffer.concat([Buffer.from("secret one\nsecret two\nbad "), Buffer.from([0xff, 0x0a])]));
    expect(result.status).toBe(1);
    expect(result.stderr).toBe("convert: standard input is not valid UTF-8 text (line 3)\n");
  }, HANG_GUARD);

  it("refuses a directory as standard input", async () => {
    const fd = openSync(tmpdir(), "r");
    try {
      const result = await convert(fd);
      expect(result.status).toBe(1);
      expect(result.stderr).toBe("convert: cannot read standard input: it is a directory\n");
    } finally {
      closeSync(fd);
    }
  }, HANG_GUARD);

  it("refuses arguments with a usage line", async () => {
    const result = await convert("", ["in.txt"]);
    expect(result.status).toBe(2);
    expect(result.stderr).toContain("usage: npm run --silent convert < in.txt > out.txt");
  }, HANG_GUARD);
});

describe("convertStream", () => {
  async function run(chunks: (string | number[])[]): Promise<string[]> {
    const written: string[] = [];
    async function* input() {
      for (const chunk of chunks) yield typeof chunk === "string" ? Buffer.from(chunk) : Uint8Array.from(chunk);
    }
    await convertStream(input(), async (text) => {
      written.push(text);
    });
    return written;
  }

  it("joins characters and CRLF split across chunks, and writes whole lines only", async () => {
    // "ш" is D1 88 in UTF-8; the CRLF is split between two chunks.
    const written = await run(["Salom, е", "р!\r", "\nab", [0xd1], [0x88, 0x0a], "o'", "zbek"]);
    expect(written).toEqual(["Salom, yer!\r\n", "abş\n", "özbek"]);
  });

  it("names the line of a fault found in a later chunk", async () => {
    await expect(run(["one\ntwo\n", "three\nfo", [0xc3, 0x28], "\n"])).rejects.toEqual(new InvalidUtf8Error(4));
  });

  it("refuses a character cut off by the end of input", async () => {
    await expect(run(["ok\n", [0xd1]])).rejects.toEqual(new InvalidUtf8Error(2));
  });
});
