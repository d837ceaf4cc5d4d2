// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { PageGuard } from "../guard/pageGuard";
import { startTransformResponder, TRANSFORM_REQUEST_EVENT } from "./responder";
import { installStubHost, settle, type StubHost } from "./testing/stub-host";

// A recognisable stand-in for the engine, so the test sees that the answer is the engine's output.
vi.mock("../engine", () => ({ transliterate_text: (word: string) => `«${word.toUpperCase()}»` }));

let stub: StubHost;
afterEach(() => stub.uninstall());

function answers() {
  return stub.callsOf("submit_transform").map((call) => call.args);
}

describe("startTransformResponder", () => {
  it("subscribes once, at once, and never unsubscribes", async () => {
    stub = installStubHost();
    startTransformResponder();
    expect(stub.subscriptions).toEqual([TRANSFORM_REQUEST_EVENT]);
    stub.emit(TRANSFORM_REQUEST_EVENT, { id: 1, word: "a" });
    await settle();
    expect(stub.unsubscribed).toEqual([]);
  });

  it("answers every request with the engine's output and the id as received, in arrival order", () => {
    stub = installStubHost();
    startTransformResponder();
    const requests = [
      { id: 7, word: "o'zbek" },
      { id: 0, word: "" },
      { id: 2 ** 53 - 1, word: "hello" },
      { id: 7, word: "шаҳар" },
    ];
    for (const request of requests) stub.emit(TRANSFORM_REQUEST_EVENT, request);
    // Answered inside each handler, before any await.
    expect(answers()).toEqual([
      { id: 7, output: "«O'ZBEK»" },
      { id: 0, output: "«»" },
      { id: 2 ** 53 - 1, output: "«HELLO»" },
      { id: 7, output: "«ШАҲАР»" },
    ]);
  });

  it("sends its answers one way, so no answer waits for the host", () => {
    stub = installStubHost();
    startTransformResponder();
    stub.emit(TRANSFORM_REQUEST_EVENT, { id: 1, word: "x" });
    expect(stub.callsOf("submit_transform").map((call) => call.awaited)).toEqual([false]);
  });

  it.each([null, "o'zbek", { id: 3 }, { id: 3, word: 42 }])("leaves the malformed request %j unanswered", (payload) => {
    stub = installStubHost();
    startTransformResponder();
    expect(() => stub.emit(TRANSFORM_REQUEST_EVENT, payload)).not.toThrow();
    expect(answers()).toEqual([]);
  });

  it("does not answer other events", () => {
    stub = installStubHost();
    startTransformResponder();
    stub.emit("imlovar://something-else", { id: 1, word: "a" });
    expect(answers()).toEqual([]);
  });

  it("leaves what the word guard finds foreign as typed, and converts it once the guard is off", () => {
    stub = installStubHost();
    const guard = new PageGuard();
    startTransformResponder(guard);
    stub.emit(TRANSFORM_REQUEST_EVENT, { id: 1, word: "which" });
    stub.emit(TRANSFORM_REQUEST_EVENT, { id: 2, word: "быть" });
    // In the same field an unsettled word would follow the Russian before it; a new field forgets it.
    stub.emit(TRANSFORM_REQUEST_EVENT, { id: 3, word: "shahar", fresh: true });
    guard.setOn(false);
    stub.emit(TRANSFORM_REQUEST_EVENT, { id: 4, word: "which" });
    expect(answers()).toEqual([
      { id: 1, output: "which" },
      { id: 2, output: "быть" },
      { id: 3, output: "«SHAHAR»" },
      { id: 4, output: "«WHICH»" },
    ]);
  });

  it("leaves a word typed right after a full stop or colon (mail.ru, 10:30), and reads no other member", () => {
    stub = installStubHost();
    startTransformResponder(new PageGuard());
    stub.emit(TRANSFORM_REQUEST_EVENT, { id: 1, word: "shahar", after: "." });
    stub.emit(TRANSFORM_REQUEST_EVENT, { id: 2, word: "shahar", after: ":" });
    stub.emit(TRANSFORM_REQUEST_EVENT, { id: 3, word: "shahar", after: "," });
    stub.emit(TRANSFORM_REQUEST_EVENT, { id: 4, word: "shahar", after: 7, fresh: "yes" });
    expect(answers().map((answer) => answer?.output)).toEqual(["shahar", "shahar", "«SHAHAR»", "«SHAHAR»"]);
  });
});
