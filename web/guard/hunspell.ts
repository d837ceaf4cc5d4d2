// A hunspell dictionary (.aff + .dic) kept compact: its stems as sorted hashes with their
// flags, and its one-level prefix and suffix rules. A word is found the way hunspell finds it
// without compounds: as a stem, or as a stem with one suffix, one prefix, or both when the
// rules allow crossing. Case is ignored, and ё reads as е.
import { hashText, indexOfHash, sortedUnique } from "./hash";

export interface AffixRule {
  flag: string; // one unit: the rule's flag, renamed
  strip: string;
  add: string;
  condition: string; // a RegExp source, anchored at the stem's joining end; "" matches all
  cross: boolean;
}

/** Plain data (typed arrays, strings), so a worker can build it and post it. */
export interface CompactHunspell {
  stems: Uint32Array; // sorted hashes of the lower-cased stems
  stemFlags: Uint16Array; // per stem, an index into flagSets
  flagSets: string[]; // renamed flags, one unit each
  suffixes: AffixRule[];
  prefixes: AffixRule[];
}

export function normalizeWord(word: string): string {
  return word.toLowerCase().replaceAll("ё", "е");
}

/** The encoding named by the .aff's SET line (UTF-8 when none). */
export function affixEncoding(affBytes: Uint8Array): string {
  const head = new TextDecoder("latin1").decode(affBytes.subarray(0, Math.min(affBytes.length, 8192)));
  const match = /^SET\s+(\S+)/m.exec(head);
  return match ? match[1]!.toLowerCase() : "utf-8";
}

export function decodeHunspell(affBytes: Uint8Array, dicBytes: Uint8Array): { aff: string; dic: string } {
  const label = affixEncoding(affBytes);
  let decoder: TextDecoder;
  try {
    decoder = new TextDecoder(label);
  } catch {
    decoder = new TextDecoder("utf-8");
  }
  return { aff: decoder.decode(affBytes), dic: decoder.decode(dicBytes) };
}

type FlagMode = "char" | "long" | "num" | "utf-8";

function splitFlags(text: string, mode: FlagMode): string[] {
  if (mode === "long") return text.match(/../gs) ?? [];
  if (mode === "num") return text.split(",").filter((f) => f !== "");
  return [...text];
}

/** The hunspell condition syntax (characters, [...], [^...], .) as a RegExp source. */
function conditionSource(condition: string): string {
  if (condition === "." || condition === "") return "";
  return condition.replace(/[\\(){}*+?|$]/g, "\\$&");
}

/**
 * `skipNames`: leave out stems written with a capital (names of people, places, countries),
 * which other languages share and so tell nothing about the language of a word.
 */
export function compileHunspell(aff: string, dic: string, skipNames = false): CompactHunspell {
  let mode: FlagMode = "char";
  const renamed = new Map<string, string>();
  const rename = (flag: string) => {
    let unit = renamed.get(flag);
    if (unit === undefined) {
      unit = String.fromCharCode(0xe000 + renamed.size);
      renamed.set(flag, unit);
    }
    return unit;
  };
  const aliases: string[] = [];
  const suffixes: AffixRule[] = [];
  const prefixes: AffixRule[] = [];
  const cross = new Map<string, boolean>();
  const renameAll = (flags: string) => splitFlags(flags, mode).map(rename).join("");

  for (const raw of aff.split(/\r?\n/)) {
    const line = raw.replace(/\s+#.*$/, "").trim();
    const fields = line.split(/\s+/);
    const [kind] = fields;
    if (kind === "FLAG") mode = (fields[1] ?? "char").toLowerCase() as FlagMode;
    else if (kind === "AF" && fields.length >= 2 && !/^\d+$/.test(fields[1]!)) aliases.push(renameAll(fields[1]!));
    else if ((kind === "SFX" || kind === "PFX") && fields.length >= 4) {
      const flag = fields[1]!;
      if (fields.length === 4 && /^\d+$/.test(fields[3]!)) {
        cross.set(`${kind}${flag}`, fields[2] === "Y");
        continue;
      }
      const strip = fields[2] === "0" ? "" : fields[2]!;
      const [addText = "0"] = (fields[3] ?? "0").split("/");
      const add = addText === "0" ? "" : addText;
      const condition = conditionSource(fields[4] ?? ".");
      const rule: AffixRule = {
        flag: rename(flag),
        strip: normalizeWord(strip),
        add: normalizeWord(add),
        condition: kind === "SFX" ? (condition && `${condition}$`) : (condition && `^${condition}`),
        cross: cross.get(`${kind}${flag}`) ?? false,
      };
      (kind === "SFX" ? suffixes : prefixes).push(rule);
    }
  }

  const lines = dic.split(/\r?\n/);
  const hashes: number[] = [];
  const flagsOf: string[] = [];
  for (let i = 1; i < lines.length; i++) {
    const line = lines[i]!;
    if (line === "" || line.startsWith("\t")) continue;
    const entry = line.split(/[\t ]/, 1)[0]!;
    const slash = entry.search(/(?<!\\)\//);
    const stem = (slash < 0 ? entry : entry.slice(0, slash)).replaceAll("\\/", "/");
    if (skipNames && stem.charAt(0) !== stem.charAt(0).toLowerCase()) continue;
    const word = normalizeWord(stem);
    if (word === "") continue;
    let flags = slash < 0 ? "" : entry.slice(slash + 1);
    if (aliases.length > 0 && /^\d+$/.test(flags)) flags = aliases[Number(flags) - 1] ?? "";
    else flags = renameAll(flags);
    hashes.push(hashText(word));
    flagsOf.push(flags);
  }
  // Stems that share a hash (the same word in two cases, or a collision) share their flags.
  const merged = new Map<number, string>();
  hashes.forEach((hash, i) => {
    const before = merged.get(hash);
    const flags = flagsOf[i]!;
    merged.set(hash, before === undefined ? flags : [...new Set(before + flags)].join(""));
  });
  const stems = sortedUnique(Uint32Array.from(merged.keys()));
  const flagSetIndex = new Map<string, number>();
  const flagSets: string[] = [];
  const stemFlags = new Uint16Array(stems.length);
  stems.forEach((hash, i) => {
    const flags = [...merged.get(hash)!].sort().join("");
    let index = flagSetIndex.get(flags);
    if (index === undefined) {
      index = flagSets.length;
      flagSets.push(flags);
      flagSetIndex.set(flags, index);
    }
    if (index > 0xffff) throw new Error("too many distinct flag sets");
    stemFlags[i] = index;
  });
  return { stems, stemFlags, flagSets, suffixes, prefixes };
}

interface PreparedRule extends AffixRule {
  test: RegExp | null;
}

/** The lookup side: rules grouped by the text they add, with their conditions compiled. */
export class HunspellLookup {
  private readonly suffixesByAdd = new Map<string, PreparedRule[]>();
  private readonly prefixesByAdd = new Map<string, PreparedRule[]>();
  private readonly suffixLengths: number[];
  private readonly prefixLengths: number[];

  constructor(private readonly data: CompactHunspell) {
    this.suffixLengths = group(data.suffixes, this.suffixesByAdd);
    this.prefixLengths = group(data.prefixes, this.prefixesByAdd);
  }

  /** Whether the dictionary accepts `word` in some case. */
  has(word: string): boolean {
    const w = normalizeWord(word);
    if (this.stemFlagsOf(w) !== undefined) return true;
    if (this.bySuffix(w, null)) return true;
    for (const length of this.prefixLengths) {
      if (length >= w.length) continue;
      const rules = this.prefixesByAdd.get(w.slice(0, length));
      if (!rules) continue;
      for (const rule of rules) {
        const stem = rule.strip + w.slice(length);
        if (rule.test && !rule.test.test(stem)) continue;
        if (this.stemHasFlag(stem, rule.flag)) return true;
        if (rule.cross && this.bySuffix(stem, rule.flag)) return true;
      }
    }
    return false;
  }

  /** A suffix rule turns `w` into a stem that has the rule's flag (and `prefixFlag`). */
  private bySuffix(w: string, prefixFlag: string | null): boolean {
    for (const length of this.suffixLengths) {
      if (length >= w.length) continue;
      const rules = this.suffixesByAdd.get(w.slice(w.length - length));
      if (!rules) continue;
      for (const rule of rules) {
        if (prefixFlag !== null && !rule.cross) continue;
        const stem = w.slice(0, w.length - length) + rule.strip;
        if (rule.test && !rule.test.test(stem)) continue;
        const flags = this.stemFlagsOf(stem);
        if (flags === undefined || !flags.includes(rule.flag)) continue;
        if (prefixFlag === null || flags.includes(prefixFlag)) return true;
      }
    }
    return false;
  }

  private stemHasFlag(stem: string, flag: string): boolean {
    return this.stemFlagsOf(stem)?.includes(flag) ?? false;
  }

  private stemFlagsOf(stem: string): string | undefined {
    const index = indexOfHash(this.data.stems, hashText(stem));
    return index < 0 ? undefined : this.data.flagSets[this.data.stemFlags[index]!];
  }
}

function group(rules: AffixRule[], byAdd: Map<string, PreparedRule[]>): number[] {
  const lengths = new Set<number>();
  for (const rule of rules) {
    const prepared: PreparedRule = { ...rule, test: rule.condition ? new RegExp(rule.condition) : null };
    const list = byAdd.get(rule.add);
    if (list) list.push(prepared);
    else byAdd.set(rule.add, [prepared]);
    lengths.add(rule.add.length);
  }
  return [...lengths].sort((a, b) => a - b);
}
