// The word guard's cost: building the word lists from the system dictionaries, the memory they
// keep, and the time per word (guard alone, and guard + engine as live transform runs them).
// Run with `npm run bench:guard` (node --expose-gc for the memory figure). Times are medians of
// rounds after a warm-up, in CPU time (steadier on a shared machine).
import { loadavg } from "node:os";
import { transliterate_text } from "../engine/index";
import { FieldContext, guardWord } from "../guard/guard";
import { compileLexicon, Lexicon } from "../guard/lexicon";
import { readSystemSources } from "../guard/nodeDictionaries";

const gc = (globalThis as { gc?: () => void }).gc;
const heap = () => {
  gc?.();
  gc?.();
  const usage = process.memoryUsage();
  return usage.heapUsed + usage.arrayBuffers;
};

const sources = readSystemSources();
const before = heap();
const startCpu = process.cpuUsage();
let data: ReturnType<typeof compileLexicon> | null = compileLexicon(sources);
const compileCpu = process.cpuUsage(startCpu);
const lexicon = new Lexicon(data);

// Words to weigh: every 50th entry of each dictionary, in the forms people type them.
function sample(text: string | undefined, step: number): string[] {
  if (!text) return [];
  return text
    .split("\n")
    .slice(1)
    .filter((_, i) => i % step === 0)
    .map((line) => line.split(/[/\t ]/, 1)[0]!)
    .filter((word) => word !== "");
}
const words = [
  ...sample(sources.english?.dic, 50),
  ...sample(sources.russian?.dic, 50),
  ...sample(sources.uzbek ?? undefined, 50),
  ...sample(sources.uzbek ?? undefined, 50).map((word) => transliterate_text(word).replaceAll("ş", "sh").replaceAll("ç", "ch")),
];
(sources as { english: unknown }).english = null;
(sources as { russian: unknown }).russian = null;
(sources as { uzbek: unknown }).uzbek = null;
data = null;
const kept = heap() - before;

let sink = 0;
function perWordMicroseconds(run: (word: string) => void): number {
  const rounds: number[] = [];
  for (let round = 0; round < 9; round++) {
    const start = process.cpuUsage();
    for (const word of words) run(word);
    const used = process.cpuUsage(start);
    rounds.push(((used.user + used.system) / words.length));
  }
  rounds.sort((a, b) => a - b);
  return rounds.slice(2)[Math.floor((rounds.length - 2) / 2)]!;
}
const context = new FieldContext();
const guardOnly = perWordMicroseconds((word) => {
  sink += guardWord(word, "", lexicon, context).length;
});
const guardAndEngine = perWordMicroseconds((word) => {
  sink += (guardWord(word, "", lexicon, context) === "leave" ? word : transliterate_text(word)).length;
});
const engineOnly = perWordMicroseconds((word) => {
  sink += transliterate_text(word).length;
});

console.log(`load average ${loadavg().map((l) => l.toFixed(1)).join(" ")}; ${words.length} words`);
console.log(`build: ${((compileCpu.user + compileCpu.system) / 1000).toFixed(0)} ms CPU`);
console.log(`kept: ${(kept / 1e6).toFixed(2)} MB (JS heap + array buffers)${gc ? "" : " (run with --expose-gc for a steady figure)"}`);
console.log(`per word: guard ${guardOnly.toFixed(2)} µs, guard + engine ${guardAndEngine.toFixed(2)} µs, engine alone ${engineOnly.toFixed(2)} µs`);
if (sink === -1) console.log(sink);
