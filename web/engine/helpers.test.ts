import { describe, expect, it } from "vitest";
import {
  APOSTROPHE_VARIANTS,
  CYRILLIC_LETTERS,
  CYRILLIC_VOWELS,
  EXCEPTION_WORDS,
  OLD_LATIN_DIGRAPHS,
  classifyChar,
  lookupException,
  matchCase,
  segmentByScript,
} from "./index";

describe("matchCase", () => {
  it.each([
    ["yo", "Ё", "Yo"],
    ["ye", "Е", "Ye"],
    ["ş", "Ш", "Ş"],
    ["ç", "Ч", "Ç"],
    ["ğ", "Ғ", "Ğ"],
    ["ö", "Ў", "Ö"],
    ["", "Ь", ""],
    ["ʼ", "Ъ", "ʼ"],
    ["ye", "е", "ye"],
    ["ö", "'", "ö"],
    ["ö", "ʻ", "ö"],
    ["s", "7", "s"],
  ])("(%j, %j) gives %j", (output, source, expected) => {
    expect(matchCase(output, source)).toBe(expected);
  });
});

describe("classifyChar", () => {
  it.each([
    ["а", "cyrillic"],
    ["Ѐ", "cyrillic"],
    ["\u0482", "cyrillic"],
    ["\u052F", "cyrillic"],
    ["\u0530", "foreign"],
    ["\u03FF", "foreign"],
    ["A", "old-latin"],
    ["z", "old-latin"],
    ["Ŏ", "old-latin"],
    ["ʻ", "old-latin"],
    ["’", "old-latin"],
    ["´", "old-latin"],
    ["@", "foreign"],
    ["[", "foreign"],
    ["{", "foreign"],
    ["-", "foreign"],
    ["é", "foreign"],
    ["ı", "foreign"],
    ["İ", "foreign"],
    ["ʺ", "foreign"],
    ["\uD83D", "foreign"],
    ["", "foreign"],
  ])("%j is %s", (unit, script) => {
    expect(classifyChar(unit)).toBe(script);
  });

  it("puts every apostrophe variant in the old-Latin class", () => {
    expect(APOSTROPHE_VARIANTS.map(classifyChar)).toEqual(APOSTROPHE_VARIANTS.map(() => "old-latin"));
  });
});

describe("segmentByScript", () => {
  it("cuts maximal runs with their offsets", () => {
    expect(segmentByScript("2024-йил")).toEqual([
      { text: "2024-", script: "foreign", start: 0, end: 5 },
      { text: "йил", script: "cyrillic", start: 5, end: 8 },
    ]);
    expect(segmentByScript("e-mail").map((r) => r.text)).toEqual(["e", "-", "mail"]);
    expect(segmentByScript("")).toEqual([]);
  });
});

describe("lookupException", () => {
  it.each([
    ["цирк", "sirk"],
    ["Цирк", "Sirk"],
    ["ЦИРК", "SIRK"],
    ["цИРК", "sirk"],
    ["ЦИРк", "Sirk"],
    ["цирклар", undefined],
    ["ацирк", undefined],
    ["sirk", undefined],
    ["", undefined],
    ["constructor", undefined],
    ["__proto__", undefined],
  ])("%j gives %j", (run, output) => {
    expect(lookupException(run)).toBe(output);
  });
});

describe("tables", () => {
  it("are frozen", () => {
    for (const table of [APOSTROPHE_VARIANTS, CYRILLIC_LETTERS, CYRILLIC_VOWELS, EXCEPTION_WORDS, OLD_LATIN_DIGRAPHS])
      expect(Object.isFrozen(table)).toBe(true);
    for (const pair of OLD_LATIN_DIGRAPHS) expect(Object.isFrozen(pair)).toBe(true);
  });

  it("hold the documented entries", () => {
    expect(APOSTROPHE_VARIANTS).toHaveLength(7);
    expect(CYRILLIC_VOWELS).toHaveLength(20);
    expect(Object.keys(CYRILLIC_LETTERS)).toHaveLength(33);
    expect({ ...EXCEPTION_WORDS }).toEqual({ цирк: "sirk" });
    expect(OLD_LATIN_DIGRAPHS.map(([key]) => key)).toEqual(["oʻ", "gʻ", "sh", "ch", "ŏ"]);
  });
});
