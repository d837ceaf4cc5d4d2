// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import { currentLanguage, pageLanguage, pickLanguage, setLanguage, t, tf } from "./i18n";
import { installStubHost, type StubHost } from "./testing/stub-host";

let stub: StubHost | undefined;
afterEach(() => {
  setLanguage(undefined);
  stub?.uninstall();
  stub = undefined;
});

describe("pickLanguage", () => {
  it.each<[string[], string]>([
    [[], "en"],
    [["uz"], "uz"],
    [["uz-UZ"], "uz"],
    [["uz_UZ@cyrillic"], "uz"],
    [["uz-Cyrl-UZ"], "uz"],
    [["ru-RU", "uz"], "ru"],
    [["fr-FR", "de", "uz-UZ"], "uz"],
    [["en-GB", "uz"], "en"],
    [["fr-FR"], "en"],
    [["UZ"], "uz"],
    [[""], "en"],
  ])("%j → %s", (tags, expected) => {
    expect(pickLanguage(tags)).toBe(expected);
  });
});

describe("the page's language", () => {
  it("is the host's when the host says it, whatever the browser prefers", () => {
    stub = installStubHost();
    (stub.host as { language?: string }).language = "ru";
    expect(pageLanguage()).toBe("ru");
  });

  it("is the browser's outside the host", () => {
    expect(pageLanguage()).toBe(pickLanguage(navigator.languages));
  });
});

describe("t", () => {
  it.each<[string, string, string]>([
    ["uz", "Live transform · On", "Jonli ögiriş · Yoqilgan"],
    ["ru", "Convert again", "Снова преобразовывать"],
    ["en", "Convert again", "Convert again"],
  ])("in %s: %s → %s", (language, english, expected) => {
    setLanguage(language as "en" | "uz" | "ru");
    expect(currentLanguage()).toBe(language);
    expect(t(english)).toBe(expected);
  });

  it("falls back to the English text when there is no translation", () => {
    setLanguage("uz");
    expect(t("A text no catalog holds")).toBe("A text no catalog holds");
  });

  it("has only the page's own texts, not the host's", () => {
    setLanguage("uz");
    expect(t("Launch at login")).toBe("Launch at login");
  });

  it("fills placeholders in the translation", () => {
    setLanguage("uz");
    expect(tf("Convert {word} again", { word: "check" })).toBe("check sözini yana ögiriş");
    setLanguage("ru");
    expect(tf("Convert {word} again", { word: "{word}" })).toBe("Снова преобразовывать «{word}»");
  });
});
