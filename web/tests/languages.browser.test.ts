// The panel in each language it speaks, chosen from the browser's languages (in the host, the
// host names it): its texts, both appearances, and everything inside the 420 × 200 window with
// kept words, and then with all it can show at once (the hint and the not-saved note too), when
// the kept words still keep one whole row and the panel scrolls to it.
import { mkdir, readFile } from "node:fs/promises";
import { fileURLToPath } from "node:url";
import gettextParser from "gettext-parser";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { answer, HINT, LIVE_ENABLED, POLL, RESULTS, SET_LIVE, useHarness } from "./support/panel-harness";

const harness = useHarness();
const PO_DIR = fileURLToPath(new URL("../../po", import.meta.url));

/** English → translation, every text of one catalog (the host's too). */
async function catalog(language: string): Promise<(english: string) => string> {
  if (language === "en") return (english) => english;
  const parsed = gettextParser.po.parse(await readFile(`${PO_DIR}/${language}.po`));
  return (english) => parsed.translations[""]?.[english]?.msgstr[0] || english;
}

const HELP =
  "Type anywhere — Uzbek Cyrillic or old-Latin becomes reformed new-Latin as you go. Works in most text fields; password fields and terminals are left alone.";
const NOTE = "This choice could not be saved: Imlovar will not remember it.";

function texts(page: Page) {
  return page.evaluate(() => ({
    lang: document.documentElement.lang,
    label: document.querySelector(".live-label")?.textContent,
    switchName: document.querySelector("button[role=switch]")?.getAttribute("aria-label"),
    hint: document.querySelector(".live-hint")?.textContent ?? null,
    note: document.querySelector(".live-note")?.textContent ?? null,
    help: document.querySelector(".hint")?.textContent,
    keptLabel: document.querySelector(".kept-label")?.textContent ?? null,
    keptName: document.querySelector(".kept")?.getAttribute("aria-label") ?? null,
    removeTitle: document.querySelector(".kept-remove")?.getAttribute("title") ?? null,
    removeName: document.querySelector(".kept-remove")?.getAttribute("aria-label") ?? null,
  }));
}

/** What lies outside the window, and whether the page or a text scrolls. */
function overflow(page: Page) {
  return page.evaluate(() => {
    const outside: string[] = [];
    for (const node of document.querySelectorAll(".app *")) {
      const box = node.getBoundingClientRect();
      // Kept words may scroll inside their own box; the box itself must fit.
      if (node.closest(".kept") && node !== document.querySelector(".kept")) continue;
      if (box.top < 0 || box.left < 0 || box.bottom > 200 || box.right > 420) outside.push(node.className);
    }
    const scroller = document.scrollingElement!;
    return {
      outside,
      pageScrolls: scroller.scrollHeight > 200 || scroller.scrollWidth > 420,
      keptRowShown: (document.querySelector(".kept")?.getBoundingClientRect().height ?? 0) >= 16,
    };
  });
}

/** Whether the first kept word shows whole inside the list's box, and inside the window. */
function keptRow(page: Page) {
  return page.evaluate(() => {
    const box = document.querySelector(".kept")!.getBoundingClientRect();
    const word = document.querySelector(".kept-word")!.getBoundingClientRect();
    return {
      wordWholeInBox: word.top >= box.top && word.bottom <= box.bottom,
      wordInWindow: word.top >= 0 && word.bottom <= 200,
      widest: Math.max(420, document.scrollingElement!.scrollWidth),
    };
  });
}

describe.each([
  ["en", "en-US"],
  ["uz", "uz-UZ"],
  ["ru", "ru-RU"],
])("the panel in %s", (language, locale) => {
  it.each(["light", "dark"] as const)("reads in its language and fits the window, %s", async (colorScheme) => {
    const tr = await catalog(language);
    const page = await harness.open({
      locale,
      colorScheme,
      hint: tr(HINT),
      remembered: false,
      kept: ["check", "Shanghai", "English"],
    });
    await answer(page, LIVE_ENABLED, false);
    await expect.poll(async () => (await texts(page)).keptLabel, POLL).toBe(tr("Kept as typed:"));
    expect(await texts(page)).toEqual({
      lang: language,
      label: tr("Live transform · Off"),
      switchName: tr("Live transform"),
      hint: null,
      note: null,
      help: tr(HELP),
      keptLabel: tr("Kept as typed:"),
      keptName: tr("Words kept as typed"),
      removeTitle: tr("Convert again"),
      removeName: tr("Convert {word} again").replace("{word}", "check"),
    });
    if (language !== "en") expect(tr(HELP)).not.toBe(HELP);
    expect(await overflow(page)).toEqual({ outside: [], pageScrolls: false, keptRowShown: true });
    await mkdir(RESULTS, { recursive: true });
    await page.screenshot({ path: `${RESULTS}/panel-${language}-${colorScheme}.png` });

    // A refused switch: the host's hint, and the note that the choice was not stored.
    await page.click("button[role=switch]");
    await answer(page, SET_LIVE, false);
    await expect.poll(async () => (await texts(page)).note, POLL).toBe(tr(NOTE));
    expect((await texts(page)).hint).toBe(tr(HINT));
    await page.screenshot({ path: `${RESULTS}/panel-${language}-${colorScheme}-refused.png` });
    // With both messages the kept words still keep a whole row (the panel scrolls when it must),
    // and nothing leaves the window sideways.
    expect((await keptRow(page)).wordWholeInBox).toBe(true);
    await page.evaluate(() => document.querySelector(".kept")!.scrollIntoView({ block: "end" }));
    expect(await keptRow(page)).toEqual({ wordWholeInBox: true, wordInWindow: true, widest: 420 });
    await page.screenshot({ path: `${RESULTS}/panel-${language}-${colorScheme}-refused-kept.png` });
  });
});

describe("the panel for the README", () => {
  it("shows the Uzbek panel switched on", async () => {
    const page = await harness.open({ locale: "uz-UZ", kept: ["Shanghai"] });
    await answer(page, LIVE_ENABLED, true);
    const tr = await catalog("uz");
    await expect.poll(async () => (await texts(page)).label, POLL).toBe(tr("Live transform · On"));
    await expect.poll(async () => (await texts(page)).keptLabel, POLL).toBe(tr("Kept as typed:"));
    await mkdir(RESULTS, { recursive: true });
    await page.screenshot({ path: `${RESULTS}/panel-uz-readme.png` });
  });
});
