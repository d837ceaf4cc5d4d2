// The words kept as typed, in the panel's 420 × 200 window: under the hint, each with its button,
// in both appearances; with none the panel is as it always was.
import { mkdir } from "node:fs/promises";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { COMMANDS } from "../panel/contract";
import { invocations, openWith, POLL, RESULTS, useHarness } from "./support/panel-harness";

const harness = useHarness();

const shownWords = (page: Page) =>
  page.evaluate(() => [...document.querySelectorAll(".kept-text")].map((node) => node.textContent));

/** Where the list sits, and whether everything of the page stays inside the window. */
function layout(page: Page) {
  return page.evaluate(() => {
    const box = (selector: string) => document.querySelector(selector)?.getBoundingClientRect();
    const kept = box(".kept");
    const hint = box(".hint")!;
    const list = document.querySelector(".kept");
    return {
      belowHint: kept ? kept.top >= hint.bottom : null,
      insideWindow: kept ? kept.bottom <= 200 && kept.right <= 420 : null,
      pageScrolls: document.scrollingElement!.scrollHeight > 200,
      listScrolls: list ? list.scrollHeight > list.clientHeight : null,
    };
  });
}

async function screenshot(page: Page, name: string) {
  await mkdir(RESULTS, { recursive: true });
  await page.screenshot({ path: `${RESULTS}/${name}.png` });
}

describe("the kept words", () => {
  it("are listed under the hint, and a button lets one be converted again", async () => {
    const page = await openWith(harness, true, { kept: ["check", "English", "Shanghai"] });
    await expect.poll(() => shownWords(page), POLL).toEqual(["check", "English", "Shanghai"]);
    expect(await layout(page)).toEqual({ belowHint: true, insideWindow: true, pageScrolls: false, listScrolls: false });
    await screenshot(page, "panel-light-kept");

    await page.click('button[aria-label="Convert English again"]');
    await expect.poll(() => shownWords(page), POLL).toEqual(["check", "Shanghai"]);
    expect(await invocations(page, COMMANDS.forget_kept_word.name)).toEqual([{ word: "English" }]);

    await page.emulateMedia({ colorScheme: "dark" });
    await screenshot(page, "panel-dark-kept");
  });

  it("scroll inside their own box when there are many, the window never scrolls", async () => {
    const many = Array.from({ length: 80 }, (_, i) => `word${i}`);
    const page = await openWith(harness, false, { kept: many, colorScheme: "dark" });
    await expect.poll(() => shownWords(page), POLL).toHaveLength(80);
    expect(await layout(page)).toEqual({ belowHint: true, insideWindow: true, pageScrolls: false, listScrolls: true });
  });

  it("leave the panel as it was when there are none", async () => {
    const page = await openWith(harness, true);
    await expect.poll(() => invocations(page, COMMANDS.kept_words.name), POLL).toHaveLength(1);
    expect(await page.evaluate(() => [...document.querySelector(".app")!.children].map((c) => c.className))).toEqual([
      "live",
      "guard",
      "hint",
    ]);
  });

  it("go once the last one is removed", async () => {
    const page = await openWith(harness, true, { kept: ["check"] });
    await expect.poll(() => shownWords(page), POLL).toEqual(["check"]);
    await page.click('button[aria-label="Convert check again"]');
    await expect.poll(() => page.locator(".kept").count(), POLL).toBe(0);
  });
});
