// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { PageGuard } from "../guard/pageGuard";
import { DICTIONARIES_MISSING_NOTE, GUARD_LABEL, GuardSwitch } from "./GuardSwitch";
import { installStubHost, settle, type StubHost } from "./testing/stub-host";

const NOT_SAVED = "This choice could not be saved: Imlovar will not remember it.";

let root: HTMLElement;
let stub: StubHost;
let guard: PageGuard;

beforeEach(async () => {
  root = document.createElement("div");
  document.body.append(root);
  stub = installStubHost();
  guard = new PageGuard();
  await act(() => render(<GuardSwitch guard={guard} />, root));
});
afterEach(() => {
  render(null, root);
  root.remove();
  stub.uninstall();
});

const button = () => root.querySelector("button")!;
const notes = () => [...root.querySelectorAll(".guard-note")].map((note) => note.textContent);

async function clickAndAnswer(saved: unknown) {
  await act(() => button().click());
  await act(async () => {
    stub.callsOf("set_word_guard").at(-1)!.resolve(saved);
    await settle();
  });
}

describe("GuardSwitch", () => {
  it("is on by default, and a click turns the guard off at once and asks the host to remember it", async () => {
    expect(root.querySelector(".guard-label")!.textContent).toBe(GUARD_LABEL);
    expect(button().getAttribute("aria-checked")).toBe("true");
    await clickAndAnswer(true);
    expect(guard.on).toBe(false);
    expect(button().getAttribute("aria-checked")).toBe("false");
    expect(stub.callsOf("set_word_guard").map((call) => call.args)).toEqual([{ on: false }]);
    expect(guard.output({ word: "which", after: "", fresh: true })).toBe("whiç");
    await clickAndAnswer(true);
    expect(guard.on).toBe(true);
    expect(guard.output({ word: "which", after: "", fresh: true })).toBe("which");
    expect(notes()).toEqual([]);
  });

  it("says when the choice could not be stored", async () => {
    await clickAndAnswer(false);
    expect(notes()).toEqual([NOT_SAVED]);
  });

  it("names the packages while the dictionaries are missing, and only then", async () => {
    expect(notes()).toEqual([]); // still loading
    await act(() => guard.setLexicon(null));
    expect(notes()).toEqual([DICTIONARIES_MISSING_NOTE]);
    expect(DICTIONARIES_MISSING_NOTE).toContain("hunspell-uz, hunspell-en-us, hunspell-ru");
  });
});
