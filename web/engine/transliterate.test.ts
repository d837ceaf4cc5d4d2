import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { transliterate, transliterate_text } from "./index";
import type { ScriptClass } from "./index";

type Seg = [source: string, script: ScriptClass, start: number, end: number, output: string];

describe("transliterate", () => {
  it.each<[string, string, Seg[]]>([
    ["", "", []],
    [" ", " ", [[" ", "foreign", 0, 1, " "]]],
    ["123", "123", [["123", "foreign", 0, 3, "123"]]],
    [
      "Salom, ер!",
      "Salom, yer!",
      [
        ["Salom", "old-latin", 0, 5, "Salom"],
        [", ", "foreign", 5, 7, ", "],
        ["ер", "cyrillic", 7, 9, "yer"],
        ["!", "foreign", 9, 10, "!"],
      ],
    ],
    [
      "Oʻzbekiston – Тошкент",
      "Özbekiston – Toşkent",
      [
        ["Oʻzbekiston", "old-latin", 0, 11, "Özbekiston"],
        [" – ", "foreign", 11, 14, " – "],
        ["Тошкент", "cyrillic", 14, 21, "Toşkent"],
      ],
    ],
    [
      "кўч'а",
      "köçʻa",
      [
        ["кўч", "cyrillic", 0, 3, "köç"],
        ["'", "old-latin", 3, 4, "ʻ"],
        ["а", "cyrillic", 4, 5, "a"],
      ],
    ],
    [
      "\u{1F600}ш",
      "\u{1F600}ş",
      [
        ["\u{1F600}", "foreign", 0, 2, "\u{1F600}"],
        ["ш", "cyrillic", 2, 3, "ş"],
      ],
    ],
    [
      "café",
      "café",
      [
        ["caf", "old-latin", 0, 3, "caf"],
        ["é", "foreign", 3, 4, "é"],
      ],
    ],
    ["Ь", "", [["Ь", "cyrillic", 0, 1, ""]]],
    [
      // Segments keep source offsets while ьо makes the output one unit longer.
      "почтальон ҳеч келди",
      "poçtalyon heç keldi",
      [
        ["почтальон", "cyrillic", 0, 9, "poçtalyon"],
        [" ", "foreign", 9, 10, " "],
        ["ҳеч", "cyrillic", 10, 13, "heç"],
        [" ", "foreign", 13, 14, " "],
        ["келди", "cyrillic", 14, 19, "keldi"],
      ],
    ],
  ])("%j gives %j with its segments", (input, text, segments) => {
    const result = transliterate(input);
    expect(result.text).toBe(text);
    expect(result.segments.map((s) => [s.source, s.script, s.start, s.end, s.output])).toEqual(segments);
  });

  it.each([
    ["2024-йил", "2024-yil"],
    ["Тошkent", "Toşkent"],
    ["ҳaм", "ham"],
    ["e-mail", "e-mail"],
    ["it's", "itʻs"],
    ["'", "'"],
    ["'Салом' деди", "'Salom' dedi"],
    ["қиз'", "qiz'"],
    ["özbek", "özbek"],
    ["Özbek", "Özbek"],
    ["şahar", "şahar"],
    ["цирк", "sirk"],
    ["Цирк", "Sirk"],
    ["ЦИРК", "SIRK"],
    ["цИРК", "sirk"],
    ["ЦИРк", "Sirk"],
    ["ЦИРК!", "SIRK!"],
    ["цирклар", "sirklar"],
    ["ЦИРКЛАР", "SIRKLAR"],
    ["ҳеч", "heç"],
    ["Ҳеч", "Heç"],
    ["мавқега", "mavqega"],
    ["ҳештег", "heşteg"],
    ["ҚЕ", "QE"],
    ["СЪЕЗД", "SʼYeZD"],
    ["ОБЪЕКТ", "OBʼYeKT"],
    ["Ъе", "ʼye"],
    ["бульон", "bulyon"],
    ["Павильон", "Pavilyon"],
    ["БАТАЛЬОН", "BATALYON"],
    ["почтальонлар", "poçtalyonlar"],
    ["фильм", "film"],
    // No rule looks across a run: a Latin o after ь is no о.
    ["бульoн", "bulon"],
    ["ЁШ", "YoŞ"],
    ["ЯНГИ", "YaNGI"],
    ["Ўзбекистон ва O'zbekiston", "Özbekiston va Özbekiston"],
  ])("%j gives %j", (input, output) => {
    expect(transliterate(input).text).toBe(output);
    expect(transliterate_text(input)).toBe(output);
  });

  it.each<[string, [start: number, chosen: string, alternative: string, reason: string][]]>([
    ["Salom, ер!", [[7, "ye", "e", "cyrillic-e-position"]]],
    ["Oʻzbekiston – Тошкент", [[18, "e", "ye", "cyrillic-e-position"]]],
    // The Cyrillic run starts after Latin letters, so its "е" is at a word start.
    ["abcеф", [[3, "ye", "e", "cyrillic-e-position"]]],
    ["abcде", [[4, "e", "ye", "cyrillic-e-position"]]],
    ["цирклар", [[0, "s", "c", "cyrillic-ts"]]],
    // An exception run records no flags, even where its letters would.
    ["цирк", []],
    ["ЦИРК цех", [[5, "s", "c", "cyrillic-ts"], [6, "e", "ye", "cyrillic-e-position"]]],
    ["ҳеч", [[1, "e", "ye", "cyrillic-e-position"]]],
    ["мавқега", [[4, "e", "ye", "cyrillic-e-position"]]],
    ["СЪЕЗД", [[2, "ye", "e", "cyrillic-e-position"]]],
    ["Ъе", [[1, "ye", "e", "cyrillic-e-position"]]],
    ["бульон бер", [[8, "e", "ye", "cyrillic-e-position"]]],
  ])("%j records its flags", (input, flags) => {
    expect(transliterate(input).flags).toEqual(
      flags.map(([start, chosen, alternative, reason]) => ({
        start,
        end: start + 1,
        chosen,
        alternatives: [alternative],
        reason,
      })),
    );
  });

  it("gives an empty result for the empty text", () => {
    expect(transliterate("")).toEqual({ text: "", segments: [], flags: [] });
    expect(transliterate_text("")).toBe("");
  });

  it("writes everyday running text as a person writes it in the new alphabet", () => {
    const fixture = (name: string) => readFileSync(new URL(`testing/fixtures/${name}`, import.meta.url), "utf8");
    const cyrillic = fixture("everyday.cyrillic.txt");
    const latin = fixture("everyday.latin.txt");
    expect(transliterate_text(cyrillic)).toBe(latin);
    expect(transliterate(cyrillic).text).toBe(latin);
  });

  it("handles texts longer than the reusable scratch space, and short ones after them", () => {
    const long = "Тошкент шаҳри, o'zbek tili. ".repeat(10_000);
    expect(transliterate_text(long)).toBe("Toşkent şahri, özbek tili. ".repeat(10_000));
    expect(transliterate_text("ёз")).toBe("yoz");
  });
});
