// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PanelApp } from "./PanelApp";
import { installStubHost, settle, type StubHost } from "./testing/stub-host";

const HELP =
  "Type anywhere \u2014 Uzbek Cyrillic or old-Latin becomes reformed new-Latin as you go. Works in most text fields; password fields and terminals are left alone.";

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

function press(init: KeyboardEventInit): KeyboardEvent {
  const event = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
  document.body.dispatchEvent(event);
  return event;
}

function hideCalls() {
  return stub!.callsOf("window.hide");
}

describe("PanelApp", () => {
  it("renders the live row, the word guard row and the help line inside main.app", async () => {
    stub = installStubHost();
    await act(() => render(<PanelApp />, root));
    const main = root.firstElementChild!;
    expect(main.tagName).toBe("MAIN");
    expect(main.className).toBe("app");
    expect([...main.children].map((el) => el.className)).toEqual(["live", "guard", "hint"]);
    expect(main.lastElementChild!.tagName).toBe("P");
    expect(main.lastElementChild!.textContent).toBe(HELP);
  });

  it.each([
    {},
    { shiftKey: true },
    { ctrlKey: true },
    { altKey: true },
    { metaKey: true },
    { shiftKey: true, ctrlKey: true, altKey: true, metaKey: true },
  ])("Escape with modifiers %j hides the window and leaves the event alone", async (modifiers) => {
    stub = installStubHost();
    await act(() => render(<PanelApp />, root));
    const later = vi.fn();
    window.addEventListener("keydown", later);
    const event = press({ key: "Escape", ...modifiers });
    window.removeEventListener("keydown", later);
    expect(event.defaultPrevented).toBe(false);
    expect(later).toHaveBeenCalledOnce();
    await vi.waitFor(() => expect(hideCalls()).toHaveLength(1));
    expect(hideCalls()[0]!.args).toBeUndefined();
  });

  it.each(["Enter", "a", "Esc", "Tab", "F4", " "])("ignores the key %j", async (key) => {
    stub = installStubHost();
    await act(() => render(<PanelApp />, root));
    press({ key });
    press({ key: "Escape" }); // a marker: once its call shows up, an earlier one would have too
    await vi.waitFor(() => expect(hideCalls()).toHaveLength(1));
    await settle();
    expect(hideCalls()).toHaveLength(1);
  });

  it("stops listening when unmounted", async () => {
    stub = installStubHost();
    await act(() => render(<PanelApp />, root));
    await act(() => render(null, root));
    press({ key: "Escape" });
    await settle();
    await settle();
    expect(hideCalls()).toHaveLength(0);
  });

  it("ignores a refused hide", async () => {
    stub = installStubHost();
    await act(() => render(<PanelApp />, root));
    press({ key: "Escape" });
    await vi.waitFor(() => expect(hideCalls()).toHaveLength(1));
    hideCalls()[0]!.reject(new Error("refused"));
    await settle();
    // An unhandled rejection would fail the run.
  });

  it("ignores Escape outside the host", async () => {
    await act(() => render(<PanelApp />, root));
    press({ key: "Escape" });
    await settle();
    await settle();
  });
});
