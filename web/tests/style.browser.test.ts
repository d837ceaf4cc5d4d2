import { mkdir } from "node:fs/promises";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { answer, expectShown, HINT, OFF, ON, openWith, POLL, RESULTS, useHarness } from "./support/panel-harness";

const harness = useHarness();

type Rules = Record<string, string>;

/** Computed values of the named properties, for the first element matching each selector. */
function computed(page: Page, wanted: Record<string, Rules>): Promise<Record<string, Rules>> {
  return page.evaluate((table) => {
    const out: Record<string, Record<string, string>> = {};
    for (const [selector, rules] of Object.entries(table)) {
      const style = getComputedStyle(document.querySelector(selector)!);
      out[selector] = Object.fromEntries(Object.keys(rules).map((name) => [name, style.getPropertyValue(name)]));
    }
    return out;
  }, wanted);
}

async function expectComputed(page: Page, wanted: Record<string, Rules>) {
  await expect.poll(() => computed(page, wanted), POLL).toEqual(wanted);
}

/** The colour each variable resolves to, read through a probe element. */
function variables(page: Page): Promise<Rules> {
  return page.evaluate(() => {
    const probe = document.createElement("div");
    document.body.append(probe);
    const out: Record<string, string> = {};
    for (const name of ["--bg", "--fg", "--muted", "--border", "--accent"]) {
      probe.style.color = `var(${name})`;
      out[name] = getComputedStyle(probe).color;
    }
    probe.remove();
    return out;
  });
}

const LIGHT = {
  "--bg": "rgb(255, 255, 255)",
  "--fg": "rgb(17, 17, 17)",
  "--muted": "rgb(107, 114, 128)",
  "--border": "rgb(229, 231, 235)",
  "--accent": "rgb(0, 0, 0)",
};
const DARK = {
  "--bg": "rgb(28, 28, 30)",
  "--fg": "rgb(245, 245, 247)",
  "--muted": "rgb(156, 163, 175)",
  "--border": "rgb(58, 58, 60)",
  "--accent": "rgb(245, 245, 247)",
};
type Palette = typeof LIGHT;

/** Where each colour variable shows, with the switch off and the hint shown. */
function coloursOff(c: Palette): Record<string, Rules> {
  return {
    body: { "background-color": c["--bg"], color: c["--fg"] },
    ".live-label": { color: c["--fg"] },
    ".live-hint": { color: c["--muted"] },
    ".hint": { color: c["--muted"] },
    ".live-switch": { "background-color": c["--border"], "border-top-color": c["--border"], "border-left-color": c["--border"] },
    ".live-knob": { "background-color": c["--bg"] },
  };
}

function coloursOn(c: Palette): Record<string, Rules> {
  return {
    ".live-switch": { "background-color": c["--accent"], "border-top-color": c["--accent"], "border-right-color": c["--accent"] },
    ".live-knob": { "background-color": c["--bg"], transform: "matrix(1, 0, 0, 1, 16, 0)" },
  };
}

async function openWithHint(colorScheme: "light" | "dark"): Promise<Page> {
  const page = await openWith(harness, false, { colorScheme });
  await page.click("button");
  await answer(page, "set_live_transform", false);
  await expectShown(page, { ...OFF, hint: HINT });
  return page;
}

async function turnOn(page: Page) {
  await page.click("button");
  await answer(page, "set_live_transform", true);
  await expectShown(page, { ...ON, hint: null });
}

async function screenshot(page: Page, name: string) {
  await mkdir(RESULTS, { recursive: true });
  await page.screenshot({ path: `${RESULTS}/${name}.png` });
}

describe("the style sheet", () => {
  it("lays the page out as designed", async () => {
    const page = await openWithHint("light");
    await expectComputed(page, {
      ":root": {
        "color-scheme": "light dark",
        "font-family": '-apple-system, BlinkMacSystemFont, "Segoe UI", system-ui, sans-serif',
      },
      html: { "margin-top": "0px", "margin-left": "0px", height: "200px" },
      body: { "margin-top": "0px", "margin-bottom": "0px", height: "200px" },
      "#root": { "margin-top": "0px", height: "200px" },
      main: { "box-sizing": "border-box" },
      ".app": {
        height: "200px",
        "padding-top": "12px",
        "padding-left": "16px",
        "padding-bottom": "12px",
        display: "flex",
        "flex-direction": "column",
        "row-gap": "8px",
      },
      ".live": {
        display: "flex",
        "flex-direction": "row",
        "align-items": "center",
        "column-gap": "8px",
        "row-gap": "4px",
        "flex-wrap": "wrap",
        "box-sizing": "border-box",
      },
      ".live-switch": {
        position: "relative",
        width: "40px",
        height: "24px",
        "flex-grow": "0",
        "flex-shrink": "0",
        "border-top-width": "1px",
        "border-top-style": "solid",
        "border-bottom-width": "1px",
        "border-bottom-style": "solid",
        "border-top-left-radius": "12px",
        "border-bottom-right-radius": "12px",
        cursor: "pointer",
        "padding-top": "0px",
        "padding-left": "0px",
        "transition-property": "background",
        "transition-duration": "0.15s",
        "transition-timing-function": "ease",
        "box-sizing": "border-box",
      },
      ".live-knob": {
        position: "absolute",
        top: "2px",
        left: "2px",
        width: "18px",
        height: "18px",
        "border-top-left-radius": "50%",
        "border-bottom-right-radius": "50%",
        "transition-property": "transform",
        "transition-duration": "0.15s",
        "transition-timing-function": "ease",
        transform: "none",
      },
      ".live-label": { "font-size": "14px", "font-weight": "600" },
      ".live-hint": { "flex-basis": "100%", "font-size": "12px" },
      ".hint": { "margin-top": "0px", "margin-bottom": "0px", "font-size": "12px", "line-height": "16.2px" },
      ...coloursOff(LIGHT),
    });
    expect(await variables(page)).toEqual(LIGHT);
    await screenshot(page, "panel-light-hint");
    await turnOn(page);
    await expectComputed(page, coloursOn(LIGHT));
    await screenshot(page, "panel-light-on");
  });
});

describe("dark appearance", () => {
  it("switches every colour to the dark column without a reload", async () => {
    const page = await openWithHint("light");
    await page.evaluate(() => ((window as unknown as { loadedOnce: boolean }).loadedOnce = true));
    await expectComputed(page, coloursOff(LIGHT));

    await page.emulateMedia({ colorScheme: "dark" });
    await expectComputed(page, coloursOff(DARK));
    expect(await variables(page)).toEqual(DARK);
    await screenshot(page, "panel-dark-hint");
    await turnOn(page);
    await expectComputed(page, coloursOn(DARK));
    await screenshot(page, "panel-dark-on");

    await page.emulateMedia({ colorScheme: "light" });
    await expectComputed(page, coloursOn(LIGHT));
    expect(await page.evaluate(() => (window as unknown as { loadedOnce?: boolean }).loadedOnce)).toBe(true);
  });
});
