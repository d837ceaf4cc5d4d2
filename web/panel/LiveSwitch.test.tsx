// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { OUTSIDE_HOST_HINT } from "./host";
import { LiveSwitch } from "./LiveSwitch";
import { installStubHost, settle, type StubHost } from "./testing/stub-host";

const HINT = "Live transform needs an X11 session with the RECORD and XTEST extensions.";
const NOTE = "This choice could not be saved: Imlovar will not remember it.";

let root: HTMLElement;
let stub: StubHost | undefined;

beforeEach(() => {
  root = document.createElement("div");
  document.body.append(root);
});
afterEach(() => {
  render(null, root);
  root.remove();
  stub?.uninstall();
  stub = undefined;
});

type Answer = boolean | Error;

async function answer(call: { resolve(v: unknown): void; reject(e: Error): void }, value: unknown) {
  await act(async () => {
    if (value instanceof Error) call.reject(value);
    else call.resolve(value);
    await settle();
  });
}

async function mount() {
  await act(() => render(<LiveSwitch />, root));
}

async function click() {
  await act(() => root.querySelector("button")!.click());
}

function shown() {
  const button = root.querySelector("button")!;
  return {
    label: root.querySelector(".live-label")!.textContent,
    className: button.className,
    checked: button.getAttribute("aria-checked"),
    hint: root.querySelector(".live-hint")?.textContent ?? null,
  };
}

function note() {
  return root.querySelector(".live-note")?.textContent ?? null;
}

const ON = { label: "Live transform \u00b7 On", className: "live-switch live-switch--on", checked: "true" };
const OFF = { label: "Live transform \u00b7 Off", className: "live-switch", checked: "false" };

/** Mounts in the host with the given start state. */
async function mountWith(start: boolean) {
  stub = installStubHost();
  await mount();
  await answer(stub.callsOf("live_transform_enabled")[0]!, start);
}

describe("LiveSwitch", () => {
  it("renders the switch, the label and no hint", async () => {
    stub = installStubHost();
    await mount();
    const row = root.firstElementChild!;
    expect(row.outerHTML).toBe(
      '<div class="live"><button type="button" role="switch" aria-checked="false" aria-label="Live transform" class="live-switch">' +
        '<span class="live-knob"></span></button><span class="live-label">Live transform \u00b7 Off</span></div>',
    );
  });

  it.each<[string, Answer, typeof ON]>([
    ["on", true, ON],
    ["off", false, OFF],
    ["a refusal", new Error("no"), OFF],
  ])("shows Off until the host's start state (%s) arrives", async (_name, start, expected) => {
    stub = installStubHost();
    await mount();
    expect(shown()).toEqual({ ...OFF, hint: null });
    expect(stub.calls.map((c) => c.command)).toEqual(["live_transform_enabled"]);
    await answer(stub.calls[0]!, start);
    expect(shown()).toEqual({ ...expected, hint: null });
  });

  it.each<[boolean, Answer, typeof ON, boolean]>([
    [false, true, ON, false],
    [false, false, OFF, true],
    [false, new Error("refused"), OFF, true],
    [true, false, OFF, false],
    [true, true, ON, false],
    [true, new Error("refused"), OFF, false],
  ])("from %s, a click answered %s shows the answer, and a refused turn-on the host's hint", async (start, reply, expected, asksHint) => {
    await mountWith(start);
    await click();
    const [request] = stub!.callsOf("set_live_transform");
    expect(request!.args).toEqual({ on: !start });
    // The switch never shows the requested state while the host is deciding.
    expect(shown()).toEqual({ ...(start ? ON : OFF), hint: null });
    await answer(request!, reply);
    expect(shown()).toEqual({ ...expected, hint: null });
    const questions = stub!.callsOf("live_transform_hint");
    expect(questions).toHaveLength(asksHint ? 1 : 0);
    if (!asksHint) return;
    expect(questions[0]!.args).toBeUndefined();
    await answer(questions[0]!, HINT);
    expect(shown()).toEqual({ ...expected, hint: HINT });
  });

  it.each<[string, unknown, string | null]>([
    ["the X11 host's hint", HINT, HINT],
    ["the macOS host's hint", "Enable Imlovar in System Settings \u2192 Accessibility, then toggle again.", "Enable Imlovar in System Settings \u2192 Accessibility, then toggle again."],
    ["a refused question", new Error("no"), null],
    ["an empty text", "", null],
    ["an odd answer", 42, null],
  ])("after a refused turn-on shows %s as the host says it", async (_name, reply, expected) => {
    await mountWith(false);
    await click();
    await answer(stub!.callsOf("set_live_transform")[0]!, false);
    await answer(stub!.callsOf("live_transform_hint")[0]!, reply);
    expect(shown()).toEqual({ ...OFF, hint: expected });
  });

  it.each<[Answer, typeof ON, string | null]>([
    [true, ON, null],
    [false, OFF, HINT],
  ])("after the hint, the next click answered %s decides whether it stays", async (reply, expected, hint) => {
    await mountWith(false);
    await click();
    await answer(stub!.callsOf("set_live_transform")[0]!, false);
    await answer(stub!.callsOf("live_transform_hint")[0]!, HINT);
    expect(shown().hint).toBe(HINT);
    await click();
    const second = stub!.callsOf("set_live_transform")[1]!;
    expect(second.args).toEqual({ on: true });
    await answer(second, reply);
    // A repeated refusal keeps the hint while the host is asked again.
    expect(shown()).toEqual({ ...expected, hint: reply ? null : HINT });
    if (!reply) await answer(stub!.callsOf("live_transform_hint")[1]!, HINT);
    expect(shown()).toEqual({ ...expected, hint });
  });

  it("does not block clicks while a call is pending; answers apply as they come", async () => {
    await mountWith(false);
    await click();
    await click();
    const [first, second] = stub!.callsOf("set_live_transform");
    // Both clicks saw Off, so both ask for on.
    expect([first!.args, second!.args]).toEqual([{ on: true }, { on: true }]);
    await answer(first!, false);
    await answer(stub!.callsOf("live_transform_hint")[0]!, HINT);
    expect(shown()).toEqual({ ...OFF, hint: HINT });
    await answer(second!, true);
    expect(shown()).toEqual({ ...ON, hint: null });
  });

  it("drops a hint that arrives after a later answer turned live transform on", async () => {
    await mountWith(false);
    await click();
    await click();
    const [first, second] = stub!.callsOf("set_live_transform");
    await answer(first!, false);
    const [question] = stub!.callsOf("live_transform_hint");
    await answer(second!, true);
    await answer(question!, HINT);
    expect(shown()).toEqual({ ...ON, hint: null });
  });

  it.each<[string, Answer, string | null]>([
    ["stored", true, null],
    ["not stored", false, NOTE],
    ["a refused question", new Error("no"), null],
    ["an odd answer", null as unknown as Answer, null],
  ])("after a switch, asks whether it lasts and notes it when not (%s)", async (_name, stored, expected) => {
    await mountWith(false);
    expect(stub!.callsOf("live_transform_remembered")).toHaveLength(0);
    await click();
    await answer(stub!.callsOf("set_live_transform")[0]!, true);
    const [question] = stub!.callsOf("live_transform_remembered");
    expect(question!.args).toBeUndefined();
    expect(note()).toBeNull();
    await answer(question!, stored);
    expect(note()).toBe(expected);
    expect(shown()).toEqual({ ...ON, hint: null });
  });

  it("drops the note once a later switch is stored", async () => {
    await mountWith(false);
    await click();
    await answer(stub!.callsOf("set_live_transform")[0]!, true);
    await answer(stub!.callsOf("live_transform_remembered")[0]!, false);
    expect(note()).toBe(NOTE);
    await click();
    await answer(stub!.callsOf("set_live_transform")[1]!, false);
    await answer(stub!.callsOf("live_transform_remembered")[1]!, true);
    expect(note()).toBeNull();
    expect(shown()).toEqual({ ...OFF, hint: null });
  });

  it.each<[string, unknown, string | null]>([
    ["a label", "Restart the input-method service", "Restart the input-method service"],
    ["an empty label", "", null],
    ["a refused question", new Error("no"), null],
    ["an odd answer", 7, null],
  ])("after the hint offers the host's step as a button (%s), run only on its click", async (_name, reply, expected) => {
    await mountWith(false);
    await click();
    await answer(stub!.callsOf("set_live_transform")[0]!, false);
    await answer(stub!.callsOf("live_transform_hint")[0]!, HINT);
    const [question] = stub!.callsOf("live_transform_setup_step");
    expect(question!.args).toBeUndefined();
    await answer(question!, reply);
    const step = root.querySelector<HTMLButtonElement>("button.live-step");
    expect(step?.textContent ?? null).toBe(expected);
    expect(stub!.callsOf("run_live_transform_setup_step")).toHaveLength(0);
    if (!step) return;
    await act(() => step.click());
    expect(root.querySelector("button.live-step")).toBeNull();
    await answer(stub!.callsOf("run_live_transform_setup_step")[0]!, true);
    // Then what is left to do, in the host's words.
    await answer(stub!.callsOf("live_transform_hint")[1]!, "Add the input source.");
    await answer(stub!.callsOf("live_transform_setup_step")[1]!, "");
    expect(shown()).toEqual({ ...OFF, hint: "Add the input source." });
    expect(root.querySelector("button.live-step")).toBeNull();
  });

  it("drops a step that arrives after a later answer turned live transform on", async () => {
    await mountWith(false);
    await click();
    await answer(stub!.callsOf("set_live_transform")[0]!, false);
    await answer(stub!.callsOf("live_transform_hint")[0]!, HINT);
    await click();
    await answer(stub!.callsOf("set_live_transform")[1]!, true);
    await answer(stub!.callsOf("live_transform_setup_step")[0]!, "Restart the input-method service");
    expect(shown()).toEqual({ ...ON, hint: null });
    expect(root.querySelector("button.live-step")).toBeNull();
  });

  it("outside the host starts Off and after a click says that it needs the app", async () => {
    await mount();
    await act(settle);
    expect(shown()).toEqual({ ...OFF, hint: null });
    await click();
    await act(settle);
    expect(shown()).toEqual({ ...OFF, hint: OUTSIDE_HOST_HINT });
  });

  // The tray menu and the shortcut change the state while the panel is hidden.
  it.each<[string, () => void]>([
    ["gets the focus", () => window.dispatchEvent(new Event("focus"))],
    ["is shown again", () => document.dispatchEvent(new Event("visibilitychange"))],
  ])("reads the state again when the panel %s", async (_, shownAgain) => {
    await mountWith(false);
    await act(() => shownAgain());
    const reads = stub!.callsOf("live_transform_enabled");
    expect(reads).toHaveLength(2);
    await answer(reads[1]!, true);
    expect(shown()).toEqual({ ...ON, hint: null });
  });

  it("does not read the state while the panel is hidden", async () => {
    await mountWith(false);
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    try {
      await act(() => {
        document.dispatchEvent(new Event("visibilitychange"));
      });
    } finally {
      delete (document as { visibilityState?: unknown }).visibilityState;
    }
    expect(stub!.callsOf("live_transform_enabled")).toHaveLength(1);
  });

  it("keeps a click's answer over a state read that was asked for before the click", async () => {
    await mountWith(false);
    await act(() => {
      window.dispatchEvent(new Event("focus"));
    });
    await click();
    await answer(stub!.callsOf("set_live_transform")[0]!, true);
    await answer(stub!.callsOf("live_transform_enabled")[1]!, false);
    expect(shown()).toEqual({ ...ON, hint: null });
  });

  it("stops reading the state once unmounted", async () => {
    await mountWith(true);
    render(null, root);
    window.dispatchEvent(new Event("focus"));
    document.dispatchEvent(new Event("visibilitychange"));
    expect(stub!.callsOf("live_transform_enabled")).toHaveLength(1);
  });
});
