// The compiled word lists as one block of bytes, kept by the host between starts so that a start
// reads them instead of compiling the dictionaries again. The block holds word hashes and affix
// rules only. It is tied to a key (the served dictionaries' sizes and times and the worker's own
// build) and carries its format version and a checksum: a block written for other dictionaries,
// by another build or in another format, or one that is cut short or damaged, is refused, and the
// caller compiles afresh.
//
// Layout (little-endian): "IMWL", version u32, key length u32, key (UTF-8), description length
// u32, description (JSON: array lengths, flag sets, affix rules), zero padding to a multiple of
// 4, the arrays one after another (Uint16 arrays padded to 4), and an FNV-1a checksum u32 of all
// the bytes before it.
import type { AffixRule, CompactHunspell } from "./hunspell";
import type { LexiconData } from "./lexicon";

/** Raised whenever the layout or the meaning of a block changes. */
export const LEXICON_CACHE_VERSION = 1;
const MAGIC = [0x49, 0x4d, 0x57, 0x4c]; // "IMWL"

interface HunspellDescription {
  stems: number;
  flagSets: string[];
  suffixes: AffixRule[];
  prefixes: AffixRule[];
}

interface Description {
  uzbekCyrillic: number;
  uzbekLatin: number;
  english: HunspellDescription | null;
  russian: HunspellDescription | null;
}

/** FNV-1a over bytes. */
export function hashBytes(bytes: Uint8Array): number {
  let h = 0x811c9dc5;
  for (let i = 0; i < bytes.length; i++) {
    h ^= bytes[i]!;
    h = Math.imul(h, 0x01000193);
  }
  return h >>> 0;
}

const padded = (n: number) => (n + 3) & ~3;

function describe(hunspell: CompactHunspell | null): HunspellDescription | null {
  return (
    hunspell && {
      stems: hunspell.stems.length,
      flagSets: hunspell.flagSets,
      suffixes: hunspell.suffixes,
      prefixes: hunspell.prefixes,
    }
  );
}

function arraysOf(data: LexiconData): (Uint32Array | Uint16Array)[] {
  const arrays: (Uint32Array | Uint16Array)[] = [data.uzbekCyrillic, data.uzbekLatin];
  for (const hunspell of [data.english, data.russian]) if (hunspell) arrays.push(hunspell.stems, hunspell.stemFlags);
  return arrays;
}

export function encodeLexiconCache(data: LexiconData, key: string): Uint8Array<ArrayBuffer> {
  const encoder = new TextEncoder();
  const keyBytes = encoder.encode(key);
  const description: Description = {
    uzbekCyrillic: data.uzbekCyrillic.length,
    uzbekLatin: data.uzbekLatin.length,
    english: describe(data.english),
    russian: describe(data.russian),
  };
  const descriptionBytes = encoder.encode(JSON.stringify(description));
  const arrays = arraysOf(data);
  const headerLength = padded(16 + keyBytes.length + descriptionBytes.length);
  const total = headerLength + arrays.reduce((sum, array) => sum + padded(array.byteLength), 0) + 4;
  const bytes = new Uint8Array(total);
  const view = new DataView(bytes.buffer);
  bytes.set(MAGIC, 0);
  view.setUint32(4, LEXICON_CACHE_VERSION, true);
  view.setUint32(8, keyBytes.length, true);
  bytes.set(keyBytes, 12);
  view.setUint32(12 + keyBytes.length, descriptionBytes.length, true);
  bytes.set(descriptionBytes, 16 + keyBytes.length);
  let offset = headerLength;
  for (const array of arrays) {
    // Copied value by value in little-endian order, whatever the machine's order.
    const width = array.BYTES_PER_ELEMENT;
    for (let i = 0; i < array.length; i++) {
      if (width === 4) view.setUint32(offset + 4 * i, array[i]!, true);
      else view.setUint16(offset + 2 * i, array[i]!, true);
    }
    offset += padded(array.byteLength);
  }
  view.setUint32(offset, hashBytes(bytes.subarray(0, offset)), true);
  return bytes;
}

class Reader {
  constructor(
    private readonly view: DataView,
    public offset: number,
    private readonly end: number,
  ) {}

  uint32(): number {
    this.need(4);
    const value = this.view.getUint32(this.offset, true);
    this.offset += 4;
    return value;
  }

  bytes(length: number): Uint8Array {
    this.need(length);
    const bytes = new Uint8Array(this.view.buffer, this.view.byteOffset + this.offset, length);
    this.offset += length;
    return bytes;
  }

  hashes(length: number): Uint32Array {
    this.need(4 * length);
    const array = new Uint32Array(length);
    for (let i = 0; i < length; i++) array[i] = this.view.getUint32(this.offset + 4 * i, true);
    this.offset += 4 * length;
    return array;
  }

  indexes(length: number): Uint16Array {
    this.need(padded(2 * length));
    const array = new Uint16Array(length);
    for (let i = 0; i < length; i++) array[i] = this.view.getUint16(this.offset + 2 * i, true);
    this.offset += padded(2 * length);
    return array;
  }

  private need(length: number): void {
    if (!Number.isSafeInteger(length) || length < 0 || this.offset + length > this.end) throw new Error("cut short");
  }
}

const isCount = (value: unknown): value is number => Number.isSafeInteger(value) && (value as number) >= 0;

function isRule(value: unknown): value is AffixRule {
  if (typeof value !== "object" || value === null) return false;
  const rule = value as Record<string, unknown>;
  if (typeof rule.flag !== "string" || typeof rule.strip !== "string" || typeof rule.add !== "string") return false;
  if (typeof rule.condition !== "string" || typeof rule.cross !== "boolean") return false;
  try {
    new RegExp(rule.condition);
  } catch {
    return false;
  }
  return true;
}

function isHunspellDescription(value: unknown): value is HunspellDescription {
  if (typeof value !== "object" || value === null) return false;
  const d = value as Record<string, unknown>;
  return (
    isCount(d.stems) &&
    Array.isArray(d.flagSets) &&
    d.flagSets.every((set) => typeof set === "string") &&
    Array.isArray(d.suffixes) &&
    d.suffixes.every(isRule) &&
    Array.isArray(d.prefixes) &&
    d.prefixes.every(isRule)
  );
}

function isDescription(value: unknown): value is Description {
  if (typeof value !== "object" || value === null) return false;
  const d = value as Record<string, unknown>;
  return (
    isCount(d.uzbekCyrillic) &&
    isCount(d.uzbekLatin) &&
    (d.english === null || isHunspellDescription(d.english)) &&
    (d.russian === null || isHunspellDescription(d.russian))
  );
}

/** Lookups search these with a binary search: they must rise strictly. */
function isSortedSet(hashes: Uint32Array): boolean {
  for (let i = 1; i < hashes.length; i++) if (hashes[i - 1]! >= hashes[i]!) return false;
  return true;
}

function readHunspell(reader: Reader, description: HunspellDescription | null): CompactHunspell | null {
  if (description === null) return null;
  const stems = reader.hashes(description.stems);
  const stemFlags = reader.indexes(description.stems);
  if (!isSortedSet(stems) || stemFlags.some((index) => index >= description.flagSets.length)) throw new Error("damaged");
  return { stems, stemFlags, flagSets: description.flagSets, suffixes: description.suffixes, prefixes: description.prefixes };
}

/** The word lists in `bytes`, or null when they are not a whole, undamaged block for `key`. */
export function decodeLexiconCache(bytes: Uint8Array, key: string): LexiconData | null {
  if (bytes.length < 20 || bytes.length % 4 !== 0 || MAGIC.some((byte, i) => bytes[i] !== byte)) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const end = bytes.length - 4;
  if (view.getUint32(end, true) !== hashBytes(bytes.subarray(0, end))) return null;
  try {
    const reader = new Reader(view, 4, end);
    if (reader.uint32() !== LEXICON_CACHE_VERSION) return null;
    const decoder = new TextDecoder("utf-8", { fatal: true });
    if (decoder.decode(reader.bytes(reader.uint32())) !== key) return null;
    const description: unknown = JSON.parse(decoder.decode(reader.bytes(reader.uint32())));
    if (!isDescription(description)) return null;
    reader.offset = padded(reader.offset);
    const uzbekCyrillic = reader.hashes(description.uzbekCyrillic);
    const uzbekLatin = reader.hashes(description.uzbekLatin);
    if (!isSortedSet(uzbekCyrillic) || !isSortedSet(uzbekLatin)) return null;
    const english = readHunspell(reader, description.english);
    const russian = readHunspell(reader, description.russian);
    return reader.offset === end ? { uzbekCyrillic, uzbekLatin, english, russian } : null;
  } catch {
    return null;
  }
}
