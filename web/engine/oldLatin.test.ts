import { describe, expect, it } from "vitest";
import { APOSTROPHE_VARIANTS, convertOldLatin, normalizeApostrophes } from "./index";

describe("convertOldLatin", () => {
  it.each([
    ["o'zbek", "özbek"],
    ["O'zbekiston", "Özbekiston"],
    ["Oʻzbekiston", "Özbekiston"],
    ["O'ZBEK", "ÖZBEK"],
    ["o‘zbek", "özbek"],
    ["o’zbek", "özbek"],
    ["oʼ", "ö"],
    ["oʹ", "ö"],
    ["o`", "ö"],
    ["o´", "ö"],
    ["g'isht", "ğişt"],
    ["G'ALABA", "ĞALABA"],
    ["GʻOʻZA", "ĞÖZA"],
    ["go'", "gö"],
    ["shahar", "şahar"],
    ["Toshkent", "Toşkent"],
    ["Sh", "Ş"],
    ["SH", "Ş"],
    ["sH", "ş"],
    ["SHOSHILINCH", "ŞOŞILINÇ"],
    ["choy", "çoy"],
    ["CHOY", "ÇOY"],
    ["cH", "ç"],
    ["Ŏzbek", "Özbek"],
    ["ŏ", "ö"],
    ["Ŏ'", "Ö'"], // ŏ matches alone; the apostrophe then ends the word: a quotation mark
    ["shh", "şh"],
    ["ssh", "sş"],
    ["chsh", "çş"],
    ["oʻʻ", "öʻ"],
    ["ma'no", "maʻno"],
    ["maʼno", "maʻno"],
    ["s'h", "sʻh"],
    ["it's", "itʻs"],
    ["ʻo", "ʻo"],
    ["ğişt", "ğişt"],
    ["ng", "ng"],
    ["", ""],
  ])("%j gives %j", (input, output) => {
    expect(convertOldLatin(input)).toBe(output);
  });
});

describe("quotation marks", () => {
  // An apostrophe variant at the start of a word, or at its end unless o or g takes it, is a
  // quotation mark and stays as typed; inside a word it is still the letter sign ʻ.
  it.each([
    ["'OK'", "'OK'"],
    ["‘salom’", "‘salom’"],
    ["'Toshkent'", "'Toşkent'"],
    ["'o'zbek'", "'özbek'"],
    ["`choy`", "`çoy`"],
    ["'", "'"],
    ["''", "''"],
    ["dedi'", "dedi'"],
    ["5'", "5'"],
    ["ʼ ʹ ´", "ʼ ʹ ´"],
    ["go'", "gö"],
    ["bo'", "bö"],
    ["'bo'", "'bö"],
    ["o''", "ö'"],
    ["ma'no", "maʻno"],
    ["it's", "itʻs"],
    ["a'b c'd", "aʻb cʻd"],
    ["«ma'no»", "«maʻno»"],
    ["(so'z)", "(söz)"],
    ["men 'ha' dedim", "men 'ha' dedim"],
  ])("%j gives %j", (input, output) => {
    expect(convertOldLatin(input)).toBe(output);
  });
});

describe("normalizeApostrophes", () => {
  it("turns every variant into ʻ and leaves the rest alone", () => {
    const input = `a${APOSTROPHE_VARIANTS.join("b")}cʻ\u02BA`;
    const output = normalizeApostrophes(input);
    expect(output).toBe(`a${APOSTROPHE_VARIANTS.map(() => "ʻ").join("b")}cʻ\u02BA`);
    expect(output).toHaveLength(input.length);
  });

  it("keeps text without apostrophes", () => {
    expect(normalizeApostrophes("")).toBe("");
    expect(normalizeApostrophes("özbek ʻ")).toBe("özbek ʻ");
  });
});
