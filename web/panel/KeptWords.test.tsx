// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { KeptWords } from "./KeptWords";
import { installStubHost, settle, type StubHost } from "./testing/stub-host";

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

async function answer(call: { resolve(v: unknown): void; reject(e: Error): void }, value: unknown) {
  await act(async () => {
    if (value instanceof Error) call.reject(value);
    else call.resolve(value);
    await settle();
  });
}

function shownWords() {
  return [...root.querySelectorAll(".kept-text")].map((node) => node.textContent);
}

async function mountWith(words: unknown) {
  stub = installStubHost();
  await act(() => render(<KeptWords />, root));
  await answer(stub.callsOf("kept_words")[0]!, words);
}

describe("KeptWords", () => {
  it.each<[string, unknown]>([
    ["an empty list", []],
    ["a refusal", new Error("no")],
    ["something that is no list of words", ["check", 1]],
    ["no list at all", { words: ["check"] }],
  ])("shows nothing at all for %s", async (_name, answered) => {
    await mountWith(answered);
    expect(root.innerHTML).toBe("");
  });

  it("lists the words, each with a button that lets it be converted again", async () => {
    await mountWith(["check", "Shanghai"]);
    expect(root.querySelector(".kept-label")!.textContent).toBe("Kept as typed:");
    expect(shownWords()).toEqual(["check", "Shanghai"]);
    const buttons = [...root.querySelectorAll("button")];
    expect(buttons.map((b) => b.getAttribute("aria-label"))).toEqual([
      "Convert check again",
      "Convert Shanghai again",
    ]);
    await act(() => buttons[0]!.click());
    const [forget] = stub!.callsOf("forget_kept_word");
    expect(forget!.args).toEqual({ word: "check" });
    await answer(forget!, ["Shanghai"]);
    expect(shownWords()).toEqual(["Shanghai"]);
  });

  it("keeps the list as it was when the host refuses to forget a word", async () => {
    await mountWith(["check"]);
    await act(() => root.querySelector("button")!.click());
    await answer(stub!.callsOf("forget_kept_word")[0]!, new Error("refused"));
    expect(shownWords()).toEqual(["check"]);
  });

  it("reads the list again when the panel gets the focus", async () => {
    await mountWith([]);
    await act(() => {
      window.dispatchEvent(new Event("focus"));
    });
    await answer(stub!.callsOf("kept_words")[1]!, ["English"]);
    expect(shownWords()).toEqual(["English"]);
  });

  it("outside the host shows nothing", async () => {
    await act(() => render(<KeptWords />, root));
    await act(settle);
    expect(root.innerHTML).toBe("");
  });
});
