import { describe, expect, it } from "vitest";
import { convertCyrillic } from "./index";

type Flag = [start: number, chosen: string, alternative: string, reason?: string];

describe("convertCyrillic", () => {
  it.each<[string, string, Flag[]?]>([
    ["ер", "yer", [[0, "ye", "e"]]],
    ["Ер", "Yer"],
    ["ЕР", "YeR"],
    ["Е", "Ye"],
    ["бер", "ber", [[1, "e", "ye"]]],
    ["поезд", "poyezd", [[2, "ye", "e"]]],
    ["ие", "iye"],
    ["ўе", "öye"],
    ["ПОЕЗД", "POYeZD"],
    ["съезд", "sʼyezd", [[2, "ye", "e"]]],
    ["объект", "obʼyekt"],
    ["Объект", "Obʼyekt"],
    ["СЪЕЗД", "SʼEZD", [[2, "e", "ye"]]],
    ["ОБЪЕКТ", "OBʼEKT"],
    ["ьеЬе", "yee", [[1, "ye", "e"], [3, "e", "ye"]]],
    ["ҳеч", "hyeç", [[1, "ye", "e"]]],
    ["ғе", "ğye"],
    ["қе", "qye"],
    ["Ҳе", "Hye"],
    ["ҚЕ", "QYe"],
    ["әе", "әye"],
    ["щеые", "щeыe"],
    ["Тошкент", "Toşkent", [[4, "e", "ye"]]],
    ["Ўзбекистон", "Özbekiston"],
    ["ЎЗБЕК", "ÖZBEK"],
    [
      "цемент",
      "sement",
      [
        [0, "s", "c", "cyrillic-ts"],
        [1, "e", "ye"],
        [3, "e", "ye"],
      ],
    ],
    ["Ц", "S", [[0, "s", "c", "cyrillic-ts"]]],
    ["ЦИРК", "SIRK", [[0, "s", "c", "cyrillic-ts"]]],
    ["ёз", "yoz"],
    ["Ёз", "Yoz"],
    ["ЁЗ", "YoZ"],
    ["ЁШ", "YoŞ"],
    ["Шаҳар", "Şahar"],
    ["ШАҲАР", "ŞAHAR"],
    ["ЯНГИ", "YaNGI"],
    ["юрт", "yurt"],
    ["Юрт", "Yurt"],
    ["тўғри", "töğri"],
    ["ҒЎЧЧЎҚ", "ĞÖÇÇÖQ"],
    ["қишлоқ", "qişloq"],
    ["ғалаба", "ğalaba"],
    ["маъно", "maʼno"],
    ["фильм", "film"],
    ["Ь", ""],
    ["Ъ", "ʼ"],
    ["щётка", "щyotka"],
    ["мы", "mы"],
    ["Ѐ ѓ \u0482", "Ѐ ѓ \u0482"],
  ])("%j gives %j", (input, output, flags) => {
    const result = convertCyrillic(input, 0);
    expect(result.output).toBe(output);
    if (flags)
      expect(result.flags).toEqual(
        flags.map(([start, chosen, alternative, reason = "cyrillic-e-position"]) => ({
          start,
          end: start + 1,
          chosen,
          alternatives: [alternative],
          reason,
        })),
      );
  });

  it("counts flag offsets from the run's start in the whole input", () => {
    expect(convertCyrillic("ер", 7).flags).toEqual([
      { start: 7, end: 8, chosen: "ye", alternatives: ["e"], reason: "cyrillic-e-position" },
    ]);
    expect(convertCyrillic("Це", 3).flags.map((f) => [f.start, f.end, f.chosen])).toEqual([
      [3, 4, "s"],
      [4, 5, "e"],
    ]);
  });

  it("flags only е and ц, whatever else the run holds", () => {
    const result = convertCyrillic("абвгдёжзийклмнопрстуфхчшщъыьэюяўқғҳ");
    expect(result.flags).toEqual([]);
  });
});
