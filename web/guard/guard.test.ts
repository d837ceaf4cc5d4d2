import { describe, expect, it } from "vitest";
import { FieldContext, guardWord, liveOutput } from "./guard";
import { typeLine } from "./liveTyping";
import { loadSystemLexicon } from "./nodeDictionaries";
import { isToken, languageByLetters } from "./rules";

// The dictionaries as installed (hunspell-uz, hunspell-en-us, hunspell-ru; scripts/setup.sh).
const lexicon = loadSystemLexicon();

describe("rule 2: tokens", () => {
  it.each([
    ["fetch_user_data", ""],
    ["Ctrl+Shift+T", ""],
    ["shavkat@mail", ""],
    ["#toshkent", ""],
    ["~/.bashrc", ""],
    ["/usr/share/hunspell", ""],
    ["dir/", ""],
    ["//www", ""],
    ["sha256sum", ""],
    ["x86_64", ""],
    ["getElementById", ""],
    ["iPhone", ""],
    ["ru", "."], // mail.ru
    ["shared_ptr", ":"],
    ["30", ":"], // 10:30
  ])("%j after %j is a token", (word, after) => {
    expect(isToken(word, after)).toBe(true);
    expect(liveOutput(word, after, lexicon)).toBe(word);
  });

  it.each([
    ["shahar", ""],
    ["va/yoki", ""],
    ["Toshkent", ""],
    ["SHAHAR", ""],
    ["5та", ""],
    ["shahar", ","],
    ["shahar", " "],
    ["шаҳар", "."], // a caret moved by a click after "choy." is not seen; links are Latin
    ["Toshkent", "."], // a sentence typed on without a space
  ])("%j after %j is no token", (word, after) => {
    expect(isToken(word, after)).toBe(false);
  });
});

describe("rule 3: letters", () => {
  it.each([
    // Uzbek Cyrillic letters, next to the Russian ones.
    ["шаҳар", "uz"],
    ["қиз", "uz"],
    ["ўзбек", "uz"],
    ["ғишт", "uz"],
    ["быть", "ru"],
    ["щука", "ru"],
    ["мы", "ru"],
    // Latin: the letter sign, next to English contractions and letters Uzbek does not write.
    ["o'zbek", "uz"],
    ["g'isht", "uz"],
    ["ta'm", undefined],
    ["so'm", "uz"],
    ["don't", "en"],
    ["I'm", "en"],
    ["it's", "en"],
    ["we're", "en"],
    ["they've", "en"],
    ["you'll", "en"],
    ["I'd", "en"],
    ["which", "en"],
    ["check", "en"],
    ["Macintosh", "en"],
    ["shahar", undefined],
    ["choy", undefined],
    ["señor", "foreign"],
    ["Schön", undefined], // ö is an Uzbek letter, and ch is too
  ])("%j is %j", (word, language) => {
    expect(languageByLetters(word, /[\u0400-\u04FF]/.test(word))).toBe(language);
  });
});

describe("rule 4: dictionaries", () => {
  it.each([
    // English words the engine would change, next to Uzbek words it must still convert.
    ["should", "should"],
    ["English", "English"],
    ["Shift", "Shift"],
    ["shell", "shell"],
    ["fish", "fish"],
    ["SSH", "SSH"],
    ["shahar", "şahar"],
    ["Toshkent", "Toşkent"],
    ["ishchi", "işçi"],
    ["choy", "çoy"],
    ["bosh", "boş"],
    ["TOSHKENT", "TOŞKENT"],
    ["bog'", "boğ"], // not the English "bog" in quotes
    ["(bog')", "(boğ)"],
    // Russian words, next to Uzbek words written with Russian letters only.
    ["не", "не"],
    ["для", "для"],
    ["привет", "привет"],
    ["работает", "работает"],
    ["Тошкент", "Toşkent"],
    ["китоб", "kitob"],
    ["келди", "keldi"],
    ["мактабда", "maktabda"],
    ["кенгайтмаларини", "kengaytmalarini"], // in neither list: an Uzbek ending
  ])("%j gives %j", (word, output) => {
    expect(liveOutput(word, "", lexicon, new FieldContext())).toBe(output);
  });

  it("converts everything but tokens and letters when no dictionary is installed", () => {
    expect(guardWord("should", "", null)).toBe("convert");
    expect(guardWord("не", "", null)).toBe("convert");
    expect(guardWord("which", "", null)).toBe("leave");
  });
});

describe("rule 5: the field's language", () => {
  it.each([
    // A word in both lists (or in neither) follows the last settled word of the line; a
    // first word has none before it, and words are settled as they are typed.
    ["Пакет не найден", "Paket не найден"],
    ["не найден пакет", "не найден пакет"],
    ["Пакет топилмади", "Paket topilmadi"],
    ["bu fish shahar", "bu fish şahar"],
    ["open the shop", "open the shop"],
  ])("%j gives %j", (line, screen) => {
    const context = new FieldContext();
    expect(typeLine(line, (word, after) => liveOutput(word, after, lexicon, context))).toBe(screen);
  });
});

describe("typed lines", () => {
  it.each([
    ["I don't know which one, check https://chat.openai.com/chat now.", "I don't know which one, check https://chat.openai.com/chat now."],
    ["Мы не можем это сделать, быть может завтра.", "Мы не можем это сделать, быть может завтра."],
    ["Men 'OK' dedim: shahar o'zbek tili.", "Men 'OK' dedim: şahar özbek tili."],
    ["Тошкент шаҳри, ўзбек тили.", "Toşkent şahri, özbek tili."],
    ["yozing: shavkat@mail.ru yoki ~/.bashrc", "yozing: shavkat@mail.ru yoki ~/.bashrc"],
  ])("%j stays %j on screen", (line, screen) => {
    const context = new FieldContext();
    expect(typeLine(line, (word, after) => liveOutput(word, after, lexicon, context))).toBe(screen);
  });
});
