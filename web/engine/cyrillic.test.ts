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
    // The capital signs count like the small ones.
    ["СЪЕЗД", "SʼYeZD", [[2, "ye", "e"]]],
    ["ОБЪЕКТ", "OBʼYeKT"],
    ["Ъе", "ʼye", [[1, "ye", "e"]]],
    ["сЪезд", "sʼyezd"],
    ["ьеЬе", "yeye", [[1, "ye", "e"], [3, "ye", "e"]]],
    // ғ, қ and ҳ are letters like the rest; other alphabets' letters are not.
    ["ҳеч", "heç", [[1, "e", "ye"]]],
    ["Ҳеч", "Heç"],
    ["мавқега", "mavqega", [[4, "e", "ye"]]],
    ["ҳештег", "heşteg", [[1, "e", "ye"], [4, "e", "ye"]]],
    ["ғе", "ğe"],
    ["қе", "qe"],
    ["Ҳе", "He"],
    ["ҚЕ", "QE", [[1, "e", "ye"]]],
    ["ҒЕ", "ĞE"],
    ["әе", "әye", [[1, "ye", "e"]]],
    ["іе", "іye"],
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
    // ьо is written yo; the y takes Ь's case.
    ["бульон", "bulyon"],
    ["Павильон", "Pavilyon"],
    ["БАТАЛЬОН", "BATALYON"],
    ["почтальонлар", "poçtalyonlar"],
    ["ьО", "yO"],
    ["Ьо", "Yo"],
    ["ьё", "yo"],
    ["ьа", "a"],
    ["ъо", "ʼo"],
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
