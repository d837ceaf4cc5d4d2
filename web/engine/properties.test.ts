import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { classifyChar, convertCyrillic, convertOldLatin, transliterate, transliterate_text } from "./index";
import type { TransformFlag } from "./index";
import { refClassify, refCyrillic, refOldLatin, refTransliterate } from "./testing/reference";

// Any UTF-16 unit, lone surrogates included.
const anyUnit = fc.integer({ min: 0, max: 0xffff }).map((code) => String.fromCharCode(code));

// Units where the rules have something to say, so random texts hit digraphs, signs and cases.
const INTERESTING = [
  ..."абвгдеёжзийклмнопрстуфхцчшщъыьэюяўқғҳ",
  ..."АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЎҚҒҲ",
  ..."ѐѓәөүңһі\u0482\u0489",
  ..."oOgGsScChHŏŎöÖçÇşŞğĞaAeEzZ",
  ..."'‘’ʼʹ`´ʻʺ",
  ..." -,.09éİıΣ",
  "\uD83D",
  "\uDE00",
];
const interestingUnit = fc.oneof(
  { weight: 4, arbitrary: fc.constantFrom(...INTERESTING) },
  { weight: 1, arbitrary: anyUnit },
);
const text = fc.oneof(fc.string({ unit: interestingUnit, maxLength: 40 }), fc.string({ unit: anyUnit, maxLength: 40 }));

describe("transliterate invariants", () => {
  it("never throws and agrees with transliterate_text", () => {
    fc.assert(
      fc.property(text, (input) => {
        expect(transliterate_text(input)).toBe(transliterate(input).text);
      }),
    );
  });

  it("covers the input with maximal runs, in order, each with its own slice", () => {
    fc.assert(
      fc.property(text, (input) => {
        const { segments } = transliterate(input);
        let position = 0;
        segments.forEach((segment, index) => {
          expect(segment.start).toBe(position);
          expect(segment.end).toBeGreaterThan(segment.start);
          expect(segment.source).toBe(input.slice(segment.start, segment.end));
          for (let i = 0; i < segment.source.length; i++) expect(classifyChar(segment.source[i]!)).toBe(segment.script);
          if (index > 0) expect(segment.script).not.toBe(segments[index - 1]!.script);
          position = segment.end;
        });
        expect(position).toBe(input.length);
      }),
    );
  });

  it("joins the outputs into the text, and leaves foreign runs alone", () => {
    fc.assert(
      fc.property(text, (input) => {
        const result = transliterate(input);
        expect(result.text).toBe(result.segments.map((s) => s.output).join(""));
        for (const s of result.segments) if (s.script === "foreign") expect(s.output).toBe(s.source);
      }),
    );
  });

  it("keeps flags ascending, one unit long and inside Cyrillic segments", () => {
    fc.assert(
      fc.property(text, (input) => {
        const { flags, segments } = transliterate(input);
        flags.forEach((flag, index) => {
          if (index > 0) expect(flag.start).toBeGreaterThan(flags[index - 1]!.start);
          expect(flag.end).toBe(flag.start + 1);
          const home = segments.find((s) => s.start <= flag.start && flag.end <= s.end);
          expect(home?.script).toBe("cyrillic");
          expect(["е", "ц"]).toContain(input[flag.start]!.toLowerCase());
          expect(flag.alternatives).toHaveLength(1);
        });
      }),
    );
  });

  it("matches the literal reading of the rules", () => {
    fc.assert(
      fc.property(text, (input) => {
        expect(transliterate(input)).toEqual(refTransliterate(input));
      }),
      { numRuns: 2000 },
    );
  });

  it("agrees with the literal rules on long texts, with and without surrogates", () => {
    // Long outputs are decoded differently depending on whether they hold surrogates.
    const withoutSurrogates = interestingUnit.filter((unit) => !/[\uD800-\uDFFF]/.test(unit));
    const long = fc.oneof(
      fc.string({ unit: interestingUnit, minLength: 30, maxLength: 3000 }),
      fc.string({ unit: withoutSurrogates, minLength: 30, maxLength: 3000 }),
    );
    fc.assert(
      fc.property(fc.constantFrom("", "\uFEFF"), long, (prefix, body) => {
        const input = prefix + body;
        expect(transliterate_text(input)).toBe(refTransliterate(input).text);
      }),
      { numRuns: 60 },
    );
  });

  it("leaves text already in the new alphabet unchanged", () => {
    const NEW_ALPHABET = [..."abcdefghijklmnopqrstuvwxyzçğşöABCDEFGHIJKLMNOPQRSTUVWXYZÇĞŞÖ0123456789 .,;:!?-–—«»()\n"];
    // "sh" and "ch" are old-Latin keys in any case; the new alphabet writes ş and ç instead.
    const newText = fc
      .string({ unit: fc.constantFrom(...NEW_ALPHABET), maxLength: 60 })
      .filter((s) => !/[sc]h/i.test(s));
    fc.assert(
      fc.property(newText, (input) => {
        expect(transliterate_text(input)).toBe(input);
      }),
    );
  });

  it("runs the converters like the literal rules when called directly on any string", () => {
    fc.assert(
      fc.property(text, fc.nat(1000), (input, offset) => {
        expect(convertOldLatin(input)).toBe(refOldLatin(input));
        const flags: TransformFlag[] = [];
        const output = refCyrillic(input, offset, flags);
        expect(convertCyrillic(input, offset)).toEqual({ output, flags });
      }),
      { numRuns: 2000 },
    );
  });
});

describe("the fast tables agree with the rules for every UTF-16 unit", () => {
  // Each unit alone and in the positions where a neighbour changes its meaning: as the first
  // or second unit of a digraph, before or after an "е", and after a soft sign or before an "о".
  const contexts: ((unit: string) => string)[] = [
    (u) => u,
    (u) => `${u}h`,
    (u) => `${u}'`,
    (u) => `s${u}`,
    (u) => `o${u}`,
    (u) => `${u}е`,
    (u) => `б${u}Е`,
    (u) => `Ь${u}о`,
  ];
  it.each(contexts.map((context, index) => [index, context] as const))("context %i", (_, context) => {
    const mismatches: string[] = [];
    for (let code = 0; code <= 0xffff; code++) {
      const input = context(String.fromCharCode(code));
      const expected = refTransliterate(input);
      const actual = transliterate(input);
      if (actual.text !== expected.text || actual.flags.length !== expected.flags.length)
        mismatches.push(code.toString(16));
      if (classifyChar(String.fromCharCode(code)) !== refClassify(String.fromCharCode(code)))
        mismatches.push(`class ${code.toString(16)}`);
    }
    expect(mismatches).toEqual([]);
  });

  it("gives an exception word in every mixture of cases like the literal rules", () => {
    const word = "цирк";
    for (let mask = 0; mask < 1 << word.length; mask++) {
      const input = [...word].map((unit, i) => (mask & (1 << i) ? unit.toUpperCase() : unit)).join("");
      expect(transliterate(input)).toEqual(refTransliterate(input));
    }
  });

  it("converts each unit alone like the literal rules when called directly", () => {
    const mismatches: string[] = [];
    for (let code = 0; code <= 0xffff; code++) {
      const unit = String.fromCharCode(code);
      if (convertOldLatin(`${unit}h`) !== refOldLatin(`${unit}h`)) mismatches.push(`old-latin ${code.toString(16)}`);
      if (convertCyrillic(`${unit}е`).output !== refCyrillic(`${unit}е`, 0, [])) mismatches.push(`cyrillic ${code.toString(16)}`);
    }
    expect(mismatches).toEqual([]);
  });
});
