import { readdir, readFile } from "node:fs/promises";
import { describe, expect, it } from "vitest";
import {
  answer,
  DIST,
  expectShown,
  HINT,
  HINT_COMMAND,
  invocations,
  MACOS_HINT,
  OFF,
  ON,
  openWith,
  POLL,
  records,
  recordsButKeptWords,
  REQUEST_EVENT,
  RUN_STEP_COMMAND,
  shown,
  STEP_COMMAND,
  useHarness,
} from "./support/panel-harness";
import type { StubWindow } from "./support/stub-bridge";

const harness = useHarness();

const STALE_HINT =
  "The input-method service started before Imlovar was installed and does not know it yet. Log out and back in, or restart the service, then add the Imlovar input source in your desktop's keyboard settings.";
const RESTART = "Restart the input-method service";

const HELP =
  "Type anywhere \u2014 Uzbek Cyrillic or old-Latin becomes reformed new-Latin as you go. Works in most text fields; password fields and terminals are left alone.";

describe("the document", () => {
  it("is a small HTML5 page loading one script module and one style sheet", async () => {
    const html = await readFile(`${DIST}/index.html`, "utf8");
    expect(html.startsWith("<!doctype html>")).toBe(true);
    const page = await harness.browser().newPage();
    try {
      const doc = await page.evaluate((source) => {
        const d = new DOMParser().parseFromString(source, "text/html");
        return {
          lang: d.documentElement.lang,
          charset: d.querySelector("meta[charset]")?.getAttribute("charset"),
          viewport: d.querySelector('meta[name="viewport"]')?.getAttribute("content"),
          title: d.title,
          scripts: [...d.scripts].map((s) => ({ parent: s.parentElement!.tagName, type: s.type, crossorigin: s.getAttribute("crossorigin"), src: s.getAttribute("src") })),
          sheets: [...d.querySelectorAll("link")].map((l) => ({ parent: l.parentElement!.tagName, rel: l.rel, crossorigin: l.getAttribute("crossorigin"), href: l.getAttribute("href") })),
          body: d.body.innerHTML.trim(),
        };
      }, html);
      expect(doc).toMatchObject({
        lang: "en",
        charset: "UTF-8",
        viewport: "width=device-width, initial-scale=1.0",
        title: "Imlovar",
        body: '<div id="root"></div>',
      });
      expect(doc.scripts).toEqual([{ parent: "HEAD", type: "module", crossorigin: "", src: expect.stringMatching(/^\.\/assets\/index-[\w-]+\.js$/) }]);
      expect(doc.sheets).toEqual([{ parent: "HEAD", rel: "stylesheet", crossorigin: "", href: expect.stringMatching(/^\.\/assets\/index-[\w-]+\.css$/) }]);
    } finally {
      await page.close();
    }
  });

  it("keeps the window-control code in its own file, fetched on the first Escape only", async () => {
    const chunks = (await readdir(`${DIST}/assets`)).filter((name) => /^window-[\w-]+\.js$/.test(name));
    expect(chunks).toHaveLength(1);
    const fetched = () => harness.server().requests.filter((path) => path === `/assets/${chunks[0]}`).length;
    const before = fetched();
    const page = await openWith(harness, false);
    await page.waitForLoadState("networkidle");
    expect(fetched()).toBe(before);
    await page.keyboard.press("Escape");
    await expect.poll(() => invocations(page, "window.hide"), POLL).toHaveLength(1);
    await page.keyboard.press("Escape");
    await expect.poll(() => invocations(page, "window.hide"), POLL).toHaveLength(2);
    expect(fetched()).toBe(before + 1);
  });
});

describe("the interface", () => {
  it("renders the live row and the help line", async () => {
    const page = await openWith(harness, false);
    // The guard's row tells its progress in data attributes (loading, ready, missing) as the
    // dictionaries come in; the markup around them is what is checked here.
    const markup = (await page.locator("#root").innerHTML()).replace(/ data-[a-z-]+="[^"]*"/g, "");
    expect(markup).toBe(
      '<main class="app"><div class="live">' +
        '<button type="button" role="switch" aria-checked="false" aria-label="Live transform" class="live-switch"><span class="live-knob"></span></button>' +
        '<span class="live-label">Live transform \u00b7 Off</span></div>' +
        '<div class="guard"><button type="button" role="switch" aria-checked="true" aria-label="Leave English and Russian words as typed" class="guard-switch guard-switch--on"><span class="guard-knob"></span></button>' +
        '<span class="guard-label">Leave English and Russian words as typed</span></div>' +
        `<p class="hint">${HELP}</p></main>`,
    );
  });

  it("starts the responder before it asks for the live state, then shows Off until the answer", async () => {
    const page = await harness.open();
    await page.waitForFunction(() => (window as unknown as StubWindow).__stub.pending.length > 0);
    expect(await recordsButKeptWords(page)).toEqual([
      { kind: "listen", event: REQUEST_EVENT },
      { kind: "invoke", command: "live_transform_enabled", args: null },
    ]);
    expect(await shown(page)).toEqual({ ...OFF, hint: null });
    await answer(page, "live_transform_enabled", true);
    await expectShown(page, { ...ON, hint: null });
  });

  it("shows Off when the host refuses the start query", async () => {
    const page = await harness.open();
    await answer(page, "live_transform_enabled", "refuse");
    await page.waitForTimeout(50);
    expect(await shown(page)).toEqual({ ...OFF, hint: null });
  });

  it.each([
    { start: false, reply: true, expected: ON, hint: null },
    { start: false, reply: false, expected: OFF, hint: HINT },
    { start: false, reply: "refuse", expected: OFF, hint: HINT },
    { start: true, reply: false, expected: OFF, hint: null },
    { start: true, reply: true, expected: ON, hint: null },
  ] as const)("from on=$start, a click answered $reply shows the host's answer", async ({ start, reply, expected, hint }) => {
    const page = await openWith(harness, start);
    await page.click("button");
    await expect.poll(() => invocations(page, "set_live_transform"), POLL).toEqual([{ on: !start }]);
    expect(await shown(page)).toEqual({ ...(start ? ON : OFF), hint: null });
    await answer(page, "set_live_transform", reply);
    await expectShown(page, { ...expected, hint });
  });

  it("puts the hint on its own line under the switch, and a granted retry removes it", async () => {
    const page = await openWith(harness, false);
    await page.click("button");
    await answer(page, "set_live_transform", false);
    await expectShown(page, { ...OFF, hint: HINT });
    const [button, label, hint] = await Promise.all(
      [".live-switch", ".live-label", ".live-hint"].map((s) => page.locator(s).boundingBox()),
    );
    expect(hint!.y).toBeGreaterThanOrEqual(button!.y + button!.height);
    expect(hint!.x).toBe(button!.x);
    expect(label!.y).toBeLessThan(button!.y + button!.height);

    await page.click("button");
    await answer(page, "set_live_transform", true);
    await expectShown(page, { ...ON, hint: null });
    expect(await invocations(page, "set_live_transform")).toEqual([{ on: true }, { on: true }]);
  });

  it.each([
    { host: "X11", hint: HINT },
    { host: "macOS", hint: MACOS_HINT },
  ])("after a refused turn-on asks the host which hint to show and shows the $host host's words", async ({ hint }) => {
    const page = await openWith(harness, false, { hint });
    expect(await invocations(page, HINT_COMMAND)).toEqual([]);
    await page.click("button");
    await answer(page, "set_live_transform", false);
    await expectShown(page, { ...OFF, hint });
    const calls = (await recordsButKeptWords(page)).flatMap((r) => (r.kind === "invoke" ? [[r.command, r.args]] : []));
    expect(calls).toEqual([
      ["live_transform_enabled", null],
      ["set_live_transform", { on: true }],
      [HINT_COMMAND, null],
      [STEP_COMMAND, null],
      ["live_transform_remembered", null],
    ]);
    expect(await page.locator(".live-step").count()).toBe(0);
  });

  it("offers the host's step as a button under the hint, run only on a click, then asks again", async () => {
    const page = await openWith(harness, false, { hint: STALE_HINT, step: RESTART });
    await page.click("button.live-switch");
    await answer(page, "set_live_transform", false);
    await expectShown(page, { ...OFF, hint: STALE_HINT });
    const step = page.locator("button.live-step");
    await step.waitFor();
    expect(await step.textContent()).toBe(RESTART);
    const [hint, box] = await Promise.all([page.locator(".live-hint").boundingBox(), step.boundingBox()]);
    expect(box!.y).toBeGreaterThanOrEqual(hint!.y + hint!.height);
    expect(box!.y + box!.height).toBeLessThanOrEqual(page.viewportSize()!.height);
    expect(await invocations(page, RUN_STEP_COMMAND)).toEqual([]);

    await step.click();
    await expect.poll(() => invocations(page, RUN_STEP_COMMAND), POLL).toEqual([null]);
    // What is left to do is asked again once the step ran.
    await expect.poll(() => invocations(page, HINT_COMMAND), POLL).toHaveLength(2);
    await expect.poll(() => invocations(page, STEP_COMMAND), POLL).toHaveLength(2);
    expect(await invocations(page, "set_live_transform")).toEqual([{ on: true }]);
  });

  it("looks at the host's state again when the panel gets the focus: a switch started meanwhile shows On", async () => {
    const page = await openWith(harness, false, { hint: STALE_HINT, step: RESTART });
    await page.click("button.live-switch");
    await answer(page, "set_live_transform", false);
    await expectShown(page, { ...OFF, hint: STALE_HINT });
    await page.locator("button.live-step").waitFor();
    await page.evaluate(() => window.dispatchEvent(new Event("focus")));
    await answer(page, "live_transform_enabled", true);
    await expectShown(page, { ...ON, hint: null });
    expect(await page.locator(".live-step").count()).toBe(0);
  });

  it("asks for no hint after a granted switch or a switch-off", async () => {
    const page = await openWith(harness, false);
    await page.click("button");
    await answer(page, "set_live_transform", true);
    await expectShown(page, { ...ON, hint: null });
    await page.click("button");
    await answer(page, "set_live_transform", false);
    await expectShown(page, { ...OFF, hint: null });
    await expect.poll(() => invocations(page, "live_transform_remembered"), POLL).toHaveLength(2);
    expect(await invocations(page, HINT_COMMAND)).toEqual([]);
  });

  it("shows no hint when the host refuses to say which", async () => {
    const page = await openWith(harness, false, { failing: [HINT_COMMAND] });
    await page.click("button");
    await answer(page, "set_live_transform", false);
    await expect.poll(() => invocations(page, "live_transform_remembered"), POLL).toHaveLength(1);
    expect(await invocations(page, HINT_COMMAND)).toEqual([null]);
    expect(await shown(page)).toEqual({ ...OFF, hint: null });
  });

  it("takes clicks while a call is pending, each from the state shown, and applies answers as they come", async () => {
    const page = await openWith(harness, false);
    await page.click("button");
    await page.click("button");
    await expect.poll(() => invocations(page, "set_live_transform"), POLL).toEqual([{ on: true }, { on: true }]);
    await answer(page, "set_live_transform", false);
    await expectShown(page, { ...OFF, hint: HINT });
    await answer(page, "set_live_transform", true);
    await expectShown(page, { ...ON, hint: null });
  });
});

describe("Escape", () => {
  it.each(["Escape", "Shift+Escape", "Control+Escape", "Alt+Escape", "Meta+Escape", "Control+Shift+Alt+Escape"])(
    "%s hides the window and the event goes on undisturbed",
    async (keys) => {
      const page = await openWith(harness, false);
      await page.evaluate(() => {
        const seen: boolean[] = [];
        (window as unknown as { seen: boolean[] }).seen = seen;
        window.addEventListener("keydown", (event) => {
          if (event.key === "Escape") seen.push(event.defaultPrevented);
        });
      });
      await page.keyboard.press(keys);
      await expect.poll(() => invocations(page, "window.hide"), POLL).toEqual([null]);
      expect(await page.evaluate(() => (window as unknown as { seen: boolean[] }).seen)).toEqual([false]);
    },
  );

  it("ignores every other key", async () => {
    const page = await openWith(harness, false);
    for (const key of ["a", "Enter", "Tab", "Space", "F4", "Shift+A", "Backspace"]) await page.keyboard.press(key);
    await page.keyboard.press("Escape"); // once this one is recorded, an earlier one would be too
    await expect.poll(() => invocations(page, "window.hide"), POLL).toHaveLength(1);
    await page.waitForTimeout(50);
    expect(await invocations(page, "window.hide")).toHaveLength(1);
  });

  it("ignores a refused hide and keeps working", async () => {
    const page = await openWith(harness, false, { failing: ["window.hide"] });
    await page.keyboard.press("Escape");
    await expect.poll(() => invocations(page, "window.hide"), POLL).toHaveLength(1);
    await page.click("button");
    await answer(page, "set_live_transform", true);
    await expectShown(page, { ...ON, hint: null });
  });
});

describe("outside the host", () => {
  it("starts Off, a click says the app is needed, Escape fails quietly, and no responder listens", async () => {
    const page = await harness.open({ host: false });
    await page.waitForTimeout(50);
    expect(await shown(page)).toEqual({ ...OFF, hint: null });
    await page.click("button");
    await expectShown(page, { ...OFF, hint: "Live transform works only in the Imlovar app." });
    await page.keyboard.press("Escape");
    await page.waitForTimeout(100);
    // A bridge that turns up later is never subscribed to.
    const late = await page.evaluate(() => {
      const calls: string[] = [];
      (window as unknown as { __IMLOVAR__: unknown }).__IMLOVAR__ = {
        label: "main",
        invoke: async (command: string) => void calls.push(command),
        listen: (event: string) => (calls.push(`listen ${event}`), () => {}),
      };
      return new Promise<string[]>((resolve) => setTimeout(() => resolve(calls), 100));
    });
    expect(late).toEqual([]);
  });
});

describe("the transform responder", () => {
  it("answers every request with the engine's output, in arrival order", async () => {
    const page = await harness.open();
    await page.evaluate(
      ([event]) => {
        const stub = (window as unknown as StubWindow).__stub;
        stub.emit(event!, { id: 7, word: "o'zbek" });
        stub.emit(event!, { id: 8, word: "hello" });
        stub.emit(event!, { id: 9, word: "" });
      },
      [REQUEST_EVENT],
    );
    expect(await invocations(page, "submit_transform")).toEqual([
      { id: 7, output: "özbek" },
      { id: 8, output: "hello" },
      { id: 9, output: "" },
    ]);
  });

  it("sends its answers one way, without waiting for the host", async () => {
    const page = await harness.open();
    await page.evaluate(([event]) => (window as unknown as StubWindow).__stub.emit(event!, { id: 1, word: "shahar" }), [REQUEST_EVENT]);
    const answers = (await records(page)).flatMap((r) => ("command" in r && r.command === "submit_transform" ? [r.kind] : []));
    expect(answers).toEqual(["send"]);
  });
});

describe("the word guard", () => {
  const ask = (page: Awaited<ReturnType<typeof harness.open>>, id: number, word: string) =>
    page.evaluate(([event, i, w]) => (window as unknown as StubWindow).__stub.emit(event as string, { id: i, word: w, after: "", fresh: true }), [REQUEST_EVENT, id, word] as const);
  const outputs = async (page: Awaited<ReturnType<typeof harness.open>>) =>
    (await invocations(page, "submit_transform")).map((args) => args?.output);

  it("leaves English and Russian as typed once the dictionaries are built, converts Uzbek, and the switch turns it off", async () => {
    const page = await harness.open();
    // "should" needs the English list, which the worker builds from the served dictionaries.
    let id = 0;
    await expect
      .poll(async () => {
        await ask(page, ++id, "should");
        return (await outputs(page)).at(-1);
      }, { timeout: 60_000, interval: 200 })
      .toBe("should");
    await ask(page, 100, "быть");
    await ask(page, 101, "shahar");
    expect((await outputs(page)).slice(-2)).toEqual(["быть", "şahar"]);
    await page.locator(".guard-switch").click();
    await expect.poll(() => invocations(page, "set_word_guard"), POLL).toEqual([{ on: false }]);
    expect(await page.locator(".guard-switch").getAttribute("aria-checked")).toBe("false");
    await ask(page, 102, "should");
    expect((await outputs(page)).at(-1)).toBe("şould");
    expect(await page.locator(".guard-note").count()).toBe(0);
  });
});
