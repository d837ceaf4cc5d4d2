// Engine throughput and live-path cost, with lotin-kirill on the same Cyrillic text.
// Run with `npm run bench`. Each figure is the median of repeated rounds after a warm-up,
// as wall-clock time and as the process's CPU time (steadier on a shared machine).
// MB are 10^6 bytes of the text in UTF-8, as it would be stored in a file.
import { createRequire } from "node:module";
import { loadavg } from "node:os";
import { transliterate_text } from "../engine/index";
import { CYRILLIC_PARAGRAPHS, MIXED_PARAGRAPHS, OLD_LATIN_PARAGRAPHS, buildCorpus } from "./corpus";

// lotin-kirill is CommonJS with an ES-style default export; require gives the class directly.
const { default: Transliterator } = createRequire(import.meta.url)("lotin-kirill") as typeof import("lotin-kirill");

const WARM_UP = 5;
const ROUNDS = 21;
const MIN_UNITS = 1 << 20;

interface Timing {
  wallMs: number;
  cpuMs: number;
}

let sink = 0; // keeps results alive so the work cannot be skipped

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1]!;
}

/** Median time of one call of `run`, including flattening its result. */
function time(run: () => string, rounds = ROUNDS): Timing {
  for (let i = 0; i < WARM_UP; i++) sink += run().charCodeAt(0) | 0;
  const wall: number[] = [];
  const cpu: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const cpuStart = process.cpuUsage();
    const begin = performance.now();
    const out = run();
    sink += out.charCodeAt(out.length >> 1) | 0; // a concatenated string is flattened here
    wall.push(performance.now() - begin);
    const used = process.cpuUsage(cpuStart);
    cpu.push((used.user + used.system) / 1e3);
  }
  return { wallMs: median(wall), cpuMs: median(cpu) };
}

const utf8Bytes = (text: string): number => Buffer.byteLength(text, "utf8");
const rate = (amount: number, timing: Timing, digits = 1): string =>
  `${(amount / (timing.wallMs / 1e3)).toFixed(digits)} wall, ${(amount / (timing.cpuMs / 1e3)).toFixed(digits)} cpu`;
const describe = (name: string, text: string): string =>
  `${name} (${(utf8Bytes(text) / 1e6).toFixed(2)} MB, ${text.length} UTF-16 units)`;

console.log(`load average ${loadavg().map((l) => l.toFixed(1)).join(" ")}; node ${process.version}`);

const mixed = buildCorpus([...CYRILLIC_PARAGRAPHS, ...OLD_LATIN_PARAGRAPHS, ...MIXED_PARAGRAPHS], MIN_UNITS);
const mixedTiming = time(() => transliterate_text(mixed));
console.log(`transliterate_text, ${describe("mixed corpus", mixed)}: ${rate(utf8Bytes(mixed) / 1e6, mixedTiming)} MB/s`);

// The live path: one call per finished word, as the page's responder makes them.
const words = mixed.split(/\s+/).filter((word) => word.length > 0);
const liveTiming = time(() => {
  let last = "";
  for (const word of words) last = transliterate_text(word);
  return last;
});
const perWord = (ms: number): string => ((ms * 1e6) / words.length).toFixed(0);
console.log(
  `live path, ${words.length} words one call each: ${perWord(liveTiming.wallMs)} ns/word wall, ` +
    `${perWord(liveTiming.cpuMs)} ns/word cpu`,
);

const cyrillic = buildCorpus(CYRILLIC_PARAGRAPHS, MIN_UNITS);
const cyrillicMb = utf8Bytes(cyrillic) / 1e6;
const transliterator = new Transliterator();
const ours = time(() => transliterate_text(cyrillic));
const theirs = time(() => transliterator.textToLatin(cyrillic), 5);
console.log(`${describe("Cyrillic corpus", cyrillic)}:`);
console.log(`  transliterate_text ${rate(cyrillicMb, ours)} MB/s`);
console.log(`  lotin-kirill       ${rate(cyrillicMb, theirs, 2)} MB/s`);
console.log(
  `  ratio ${(theirs.wallMs / ours.wallMs).toFixed(1)}x wall, ${(theirs.cpuMs / ours.cpuMs).toFixed(1)}x cpu`,
);
if (sink === -1) console.log("");
