import { describe, expect, it } from "vitest";
import { compileLexicon, Lexicon, type LexiconData } from "./lexicon";
import { LEXICON_CACHE_VERSION, decodeLexiconCache, encodeLexiconCache, hashBytes } from "./lexiconCache";
import { readSystemSources } from "./nodeDictionaries";

const KEY = "/assets/lexicon.worker-abc.js\nuz_UZ.dic 10 1\nen_US.aff 20 2\n";

// Small dictionaries with the parts the format carries: flags, suffixes, prefixes, cross-product.
const small = (): LexiconData =>
  compileLexicon({
    uzbek: "3\nшаҳар\nкитоб\nўзбек\n",
    english: {
      aff: "SET UTF-8\nSFX S Y 1\nSFX S 0 s [^s]\nPFX U Y 1\nPFX U 0 un .\n",
      dic: "3\ncheck/SU\nshould\nwhich\n",
    },
    russian: { aff: "SET UTF-8\nSFX A Y 1\nSFX A ь и ь\n", dic: "2\nбыть/A\nмы\n" },
  });

// Rewrites the checksum, as a block damaged by a writer that computed it would have it.
function resealed(bytes: Uint8Array): Uint8Array {
  const copy = bytes.slice();
  const end = copy.length - 4;
  new DataView(copy.buffer).setUint32(end, hashBytes(copy.subarray(0, end)), true);
  return copy;
}

const WORDS = ["check", "checks", "unchecks", "should", "which", "shahar", "быть", "быти", "мы", "шаҳар", "ўзбек", "hello", "дом"];

function answers(lexicon: Lexicon) {
  return WORDS.map((w) => [lexicon.isEnglish(w), lexicon.isRussian(w), lexicon.isUzbekCyrillic(w), lexicon.isUzbekLatin(w)]);
}

describe("the kept word lists", () => {
  it("read back equal to what was written, and answer every word the same", () => {
    const data = small();
    const expected = answers(new Lexicon(small()));
    const decoded = decodeLexiconCache(encodeLexiconCache(data, KEY), KEY);
    expect(decoded).toEqual(data);
    expect(answers(new Lexicon(decoded!))).toEqual(expected);
    expect(answers(new Lexicon(decoded!)).flat()).toContain(true);
  });

  it("read back the system's dictionaries whole", () => {
    const data = compileLexicon(readSystemSources());
    const bytes = encodeLexiconCache(data, KEY);
    expect(decodeLexiconCache(bytes, KEY)).toEqual(data);
  });

  it("keep lists without English or Russian", () => {
    const data = compileLexicon({ uzbek: null, english: null, russian: null });
    expect(decodeLexiconCache(encodeLexiconCache(data, KEY), KEY)).toEqual(data);
  });

  it("are refused for another key: other dictionaries or another build", () => {
    const bytes = encodeLexiconCache(small(), KEY);
    for (const key of ["", KEY.replace("10 1", "10 2"), KEY.replace("abc", "abd"), `${KEY}ru_RU.dic 5 5\n`]) {
      expect(decodeLexiconCache(bytes, key)).toBeNull();
    }
  });

  it("are refused in another format version, even with a matching checksum", () => {
    const bytes = encodeLexiconCache(small(), KEY);
    for (const version of [0, LEXICON_CACHE_VERSION + 1, 0xffffffff]) {
      const other = bytes.slice();
      new DataView(other.buffer).setUint32(4, version, true);
      expect(decodeLexiconCache(resealed(other), KEY)).toBeNull();
    }
  });

  it("are refused when cut short at any length, or grown", () => {
    const bytes = encodeLexiconCache(small(), KEY);
    for (let length = 0; length < bytes.length; length++) {
      expect(decodeLexiconCache(bytes.subarray(0, length), KEY), `length ${length}`).toBeNull();
      if (length >= 4) expect(decodeLexiconCache(resealed(bytes.slice(0, length)), KEY), `resealed length ${length}`).toBeNull();
    }
    const longer = new Uint8Array(bytes.length + 4);
    longer.set(bytes);
    expect(decodeLexiconCache(longer, KEY)).toBeNull();
    expect(decodeLexiconCache(resealed(longer), KEY)).toBeNull();
  });

  it("are refused when any byte is damaged", () => {
    const bytes = encodeLexiconCache(small(), KEY);
    for (let i = 0; i < bytes.length; i++) {
      const damaged = bytes.slice();
      damaged[i] = damaged[i]! ^ 0x10;
      expect(decodeLexiconCache(damaged, KEY), `byte ${i}`).toBeNull();
    }
  });

  it("are refused when the content is inconsistent, even with a matching checksum", () => {
    const data = small();
    // Lists a lookup could not search: out of order, or a stem whose flags do not exist.
    const unsorted: LexiconData = { ...data, uzbekCyrillic: data.uzbekCyrillic.slice().reverse() };
    const badFlags: LexiconData = { ...data, english: { ...data.english!, stemFlags: data.english!.stemFlags.map(() => 999) } };
    const badRule: LexiconData = { ...data, english: { ...data.english!, suffixes: [{ ...data.english!.suffixes[0]!, condition: "[" }] } };
    for (const wrong of [unsorted, badFlags, badRule]) {
      expect(decodeLexiconCache(encodeLexiconCache(wrong, KEY), KEY)).toBeNull();
    }
    // A description that is not the format's, sealed properly.
    const bytes = encodeLexiconCache(data, KEY);
    const text = new TextDecoder().decode(bytes);
    const at = text.indexOf('"uzbekLatin":');
    const edited = bytes.slice();
    edited.set(new TextEncoder().encode('"uzbekLatin":"'), at);
    expect(decodeLexiconCache(resealed(edited), KEY)).toBeNull();
  });

  it("are refused when they are something else altogether", () => {
    for (const bytes of [new Uint8Array(), new TextEncoder().encode("<html>Not Found</html>"), new Uint8Array(4096).fill(0x49)]) {
      expect(decodeLexiconCache(bytes, KEY)).toBeNull();
    }
  });
});
