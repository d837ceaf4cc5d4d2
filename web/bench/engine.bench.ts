// Engine throughput and live-path cost, with lotin-kirill on the same Cyrillic text.
// Run with `npm run bench`; prints medians of repeated timed runs after a warm-up.
import { createRequire } from "node:module";
import { transliterate_text } from "../engine/index";
import { CYRILLIC_PARAGRAPHS, MIXED_PARAGRAPHS, OLD_LATIN_PARAGRAPHS, buildCorpus } from "./corpus";

// lotin-kirill is CommonJS with an ES-style default export; require gives the class directly.
const { default: Transliterator } = createRequire(import.meta.url)("lotin-kirill") as typeof import("lotin-kirill");

const WARM_UP = 5;
const ROUNDS = 15;
const MIN_UNITS = 1 << 20;

let sink = 0; // keeps results alive so the work cannot be skipped

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1]!;
}

/** Median milliseconds of one call of `run`. */
function time(run: () => string, rounds = ROUNDS): number {
  for (let i = 0; i < WARM_UP; i++) sink += run().charCodeAt(0);
  const samples: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const begin = performance.now();
    const out = run();
    sink += out.charCodeAt(out.length >> 1) | 0; // flattens a concatenated result
    samples.push(performance.now() - begin);
  }
  return median(samples);
}

const utf8Bytes = (text: string): number => Buffer.byteLength(text, "utf8");
const mbPerSecond = (bytes: number, ms: number): string => (bytes / 1e6 / (ms / 1e3)).toFixed(1);

const mixed = buildCorpus([...CYRILLIC_PARAGRAPHS, ...OLD_LATIN_PARAGRAPHS, ...MIXED_PARAGRAPHS], MIN_UNITS);
const cyrillic = buildCorpus(CYRILLIC_PARAGRAPHS, MIN_UNITS);

const mixedMs = time(() => transliterate_text(mixed));
console.log(
  `transliterate_text, mixed corpus (${(utf8Bytes(mixed) / 1e6).toFixed(2)} MB UTF-8, ${mixed.length} units): ` +
    `${mixedMs.toFixed(2)} ms, ${mbPerSecond(utf8Bytes(mixed), mixedMs)} MB/s, ` +
    `${(mixed.length / 1e3 / mixedMs).toFixed(1)} M units/s`,
);

// The live path: one call per finished word, as the page's responder makes them.
const words = mixed.split(/\s+/).filter((word) => word.length > 0);
const liveMs = time(() => {
  let last = "";
  for (const word of words) last = transliterate_text(word);
  return last;
});
console.log(`live path: ${words.length} words, ${((liveMs * 1e6) / words.length).toFixed(0)} ns/word`);

const transliterator = new Transliterator();
const oursMs = time(() => transliterate_text(cyrillic));
const theirsMs = time(() => transliterator.textToLatin(cyrillic), 5);
const cyrillicBytes = utf8Bytes(cyrillic);
console.log(
  `Cyrillic corpus (${(cyrillicBytes / 1e6).toFixed(2)} MB UTF-8, ${cyrillic.length} units): ` +
    `transliterate_text ${mbPerSecond(cyrillicBytes, oursMs)} MB/s (${(cyrillic.length / 1e3 / oursMs).toFixed(1)} M units/s), ` +
    `lotin-kirill ${mbPerSecond(cyrillicBytes, theirsMs)} MB/s (${(cyrillic.length / 1e3 / theirsMs).toFixed(2)} M units/s), ` +
    `ratio ${(theirsMs / oursMs).toFixed(1)}x`,
);
if (sink === -1) console.log("");
