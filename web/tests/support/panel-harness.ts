// Opens the built panel page in Chromium, with or without a stub host bridge.
import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { afterAll, afterEach, beforeAll, expect } from "vitest";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { COMMANDS, EVENTS } from "../../panel/contract";
import { launchChromium } from "./chromium";
import { serveFolder, type StaticServer } from "./static-server";
import { installStubBridge, type StubRecord, type StubWindow } from "./stub-bridge";

export const DIST = fileURLToPath(new URL("../../dist", import.meta.url));
export const RESULTS = fileURLToPath(new URL("../../test-results", import.meta.url));
export const REQUEST_EVENT = EVENTS.transform_request.name;
/** The commands the stub holds until the test answers them. */
export const LIVE_ENABLED = COMMANDS.live_transform_enabled.name;
export const SET_LIVE = COMMANDS.set_live_transform.name;
export const HINT_COMMAND = COMMANDS.live_transform_hint.name;
export const STEP_COMMAND = COMMANDS.live_transform_setup_step.name;
export const RUN_STEP_COMMAND = COMMANDS.run_live_transform_setup_step.name;
/** Only guards against hangs. */
export const POLL = { timeout: 15_000, interval: 20 };

export interface Harness {
  server(): StaticServer;
  browser(): Browser;
  open(options?: OpenOptions): Promise<Page>;
}

export interface OpenOptions {
  /** Inject the stub bridge (the page runs "in the host"). */
  host?: boolean;
  /** Commands the stub refuses at once. */
  failing?: string[];
  /** What the host answers when the page asks for the permission hint. */
  hint?: string;
  /** The label of the step the host offers beside the hint (none unless told). */
  step?: string;
  /** The words the host keeps as typed (none unless told). */
  kept?: string[];
  colorScheme?: "light" | "dark";
  /** Device pixels per CSS pixel. */
  scale?: number;
  /** What the host answers when asked whether the last switch was stored. */
  remembered?: boolean;
  /** The browser's language (navigator.languages), as a BCP 47 tag. */
  locale?: string;
}

/** Registers the suite's hooks: one server and one browser per file, one fresh context per page. */
export function useHarness(): Harness {
  let server: StaticServer | undefined;
  let browser: Browser | undefined;
  const contexts: BrowserContext[] = [];
  const errors: string[] = [];

  beforeAll(async () => {
    if (!existsSync(`${DIST}/index.html`)) throw new Error(`${DIST} is missing: build the page first (npm run build)`);
    server = await serveFolder(DIST);
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });
  afterEach(async () => {
    await Promise.all(contexts.splice(0).map((context) => context.close()));
    const seen = errors.splice(0);
    expect(seen, "errors in the page").toEqual([]);
  });

  return {
    server: () => server!,
    browser: () => browser!,
    async open({ host = true, failing = [], hint = HINT, step, kept = [], colorScheme = "light", scale = 1, locale = "en-US", remembered = true } = {}) {
      const context = await browser!.newContext({
        viewport: { width: 420, height: 200 },
        colorScheme,
        deviceScaleFactor: scale,
        locale,
      });
      contexts.push(context);
      const page = await context.newPage();
      page.on("pageerror", (error) => errors.push(error.message));
      page.on("console", (message) => {
        // Chromium asks for a favicon on its own; the page has none.
        if (message.type() === "error" && !message.location().url.endsWith("/favicon.ico")) errors.push(message.text());
      });
      if (host) {
        await page.addInitScript(installStubBridge, {
          held: [LIVE_ENABLED, SET_LIVE],
          failing,
          answers: {
            [HINT_COMMAND]: hint,
            [COMMANDS.live_transform_remembered.name]: remembered,
            [STEP_COMMAND]: step ?? "",
            [RUN_STEP_COMMAND]: true,
            [COMMANDS.word_guard_enabled.name]: true,
            [COMMANDS.set_word_guard.name]: true,
          },
          kept: { list: COMMANDS.kept_words.name, forget: COMMANDS.forget_kept_word.name, words: kept },
        });
      }
      await page.goto(server!.url);
      await page.locator(".live-label").waitFor();
      return page;
    },
  };
}

export function records(page: Page): Promise<StubRecord[]> {
  return page.evaluate(() => (window as unknown as StubWindow).__stub.records);
}

/**
 * The records of everything but the kept-words list and the word guard's switch, which the page
 * reads on their own schedules.
 */
const OWN_SCHEDULE = new Set<string>([COMMANDS.kept_words.name, COMMANDS.word_guard_enabled.name]);
export async function recordsButKeptWords(page: Page): Promise<StubRecord[]> {
  return (await records(page)).filter((r) => !("command" in r && OWN_SCHEDULE.has(r.command)));
}

/** The arguments of every call of one command, awaited or sent one way, in order. */
export async function invocations(page: Page, command: string): Promise<(Record<string, unknown> | null)[]> {
  return (await records(page)).flatMap((r) =>
    (r.kind === "invoke" || r.kind === "send") && r.command === command ? [r.args] : [],
  );
}

/** Answers the oldest pending call of a live command, once the page has made it. */
export async function answer(page: Page, command: string, value: boolean | "refuse"): Promise<void> {
  await page.waitForFunction(
    (name) => (window as unknown as StubWindow).__stub.pending.some((p) => p.command === name),
    command,
  );
  await page.evaluate(
    ([name, reply]) => {
      const pending = (window as unknown as StubWindow).__stub.pending;
      const [call] = pending.splice(
        pending.findIndex((p) => p.command === name),
        1,
      );
      if (reply === "refuse") call!.reject(new Error("refused"));
      else call!.resolve(reply);
    },
    [command, value] as const,
  );
}

export interface Shown {
  label: string;
  className: string;
  checked: string | null;
  hint: string | null;
  /** Distance of the knob's left edge from the switch's left edge. */
  knob: number;
}

export function shown(page: Page): Promise<Shown> {
  return page.evaluate(() => {
    const button = document.querySelector("button")!;
    const knob = button.querySelector(".live-knob")!;
    return {
      label: document.querySelector(".live-label")!.textContent ?? "",
      className: button.className,
      checked: button.getAttribute("aria-checked"),
      hint: document.querySelector(".live-hint")?.textContent ?? null,
      knob: Math.round(knob.getBoundingClientRect().left - button.getBoundingClientRect().left),
    };
  });
}

/** The hints the hosts answer: the X11 build's (the stub's unless told otherwise) and the macOS build's. */
export const HINT = "Live transform needs an X11 session with the RECORD and XTEST extensions.";
export const MACOS_HINT = "Enable Imlovar in System Settings \u2192 Accessibility, then toggle again.";
// Knob: 1px border plus 2px inset; on, 16px further right.
export const OFF = { label: "Live transform \u00b7 Off", className: "live-switch", checked: "false", knob: 3 };
export const ON = { label: "Live transform \u00b7 On", className: "live-switch live-switch--on", checked: "true", knob: 19 };

export async function expectShown(page: Page, expected: Shown): Promise<void> {
  await expect.poll(() => shown(page), POLL).toEqual(expected);
}

/** Opens the page in the host with the given start state, answered. */
export async function openWith(harness: Harness, start: boolean, options: OpenOptions = {}): Promise<Page> {
  const page = await harness.open(options);
  await answer(page, LIVE_ENABLED, start);
  await expectShown(page, { ...(start ? ON : OFF), hint: null });
  return page;
}
