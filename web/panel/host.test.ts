// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import {
  hideOwnWindow,
  isInHost,
  OUTSIDE_HOST_HINT,
  queryLiveTransform,
  queryPermissionHint,
  requestLiveTransform,
} from "./host";
import { installStubHost, type StubHost } from "./testing/stub-host";

let stub: StubHost | undefined;
afterEach(() => {
  stub?.uninstall();
  stub = undefined;
  delete window.__IMLOVAR__;
});

describe("isInHost", () => {
  it.each([
    ["no bridge", undefined, false],
    ["a null bridge", null, false],
    ["a bridge object", { label: "main", invoke: async () => null, listen: () => () => {} }, true],
  ])("with %s answers %s", (_name, bridge, expected) => {
    (window as { __IMLOVAR__?: unknown }).__IMLOVAR__ = bridge;
    expect(isInHost()).toBe(expected);
  });
});

describe("live state calls", () => {
  it("answer false outside the host", async () => {
    expect(await queryLiveTransform()).toBe(false);
    expect(await requestLiveTransform(true)).toBe(false);
  });

  it.each([
    ["true", (s: StubHost) => s.calls[0]!.resolve(true), true],
    ["false", (s: StubHost) => s.calls[0]!.resolve(false), false],
    ["a refusal", (s: StubHost) => s.calls[0]!.reject(new Error("not allowed")), false],
  ])("queryLiveTransform passes on %s as %s", async (_name, answer, expected) => {
    stub = installStubHost();
    const result = queryLiveTransform();
    expect(stub.calls.map((c) => [c.command, c.args])).toEqual([["live_transform_enabled", undefined]]);
    answer(stub);
    expect(await result).toBe(expected);
  });

  it.each([true, false])("requestLiveTransform(%s) sends the wanted state and returns the answer", async (on) => {
    stub = installStubHost();
    const result = requestLiveTransform(on);
    expect(stub.calls.map((c) => [c.command, c.args])).toEqual([["set_live_transform", { on }]]);
    stub.calls[0]!.resolve(!on);
    expect(await result).toBe(!on);
  });

  it("requestLiveTransform counts a refusal as false", async () => {
    stub = installStubHost();
    const result = requestLiveTransform(true);
    stub.calls[0]!.reject(new Error("boom"));
    expect(await result).toBe(false);
  });
});

describe("queryPermissionHint", () => {
  it("outside the host says that live transform needs the app", async () => {
    expect(await queryPermissionHint()).toBe(OUTSIDE_HOST_HINT);
  });

  it.each([
    ["a text", (s: StubHost) => s.calls[0]!.resolve("Grant the permission."), "Grant the permission."],
    ["an empty text", (s: StubHost) => s.calls[0]!.resolve(""), null],
    ["a non-text", (s: StubHost) => s.calls[0]!.resolve(true), null],
    ["a refusal", (s: StubHost) => s.calls[0]!.reject(new Error("command live_transform_hint not found")), null],
  ])("asks the host once, without arguments, and passes on %s as %j", async (_name, answer, expected) => {
    stub = installStubHost();
    const result = queryPermissionHint();
    expect(stub.calls.map((c) => [c.command, c.args])).toEqual([["live_transform_hint", undefined]]);
    answer(stub);
    expect(await result).toBe(expected);
  });
});

describe("hideOwnWindow", () => {
  it("asks the host to hide the calling window", async () => {
    stub = installStubHost();
    const done = hideOwnWindow();
    await vi.waitFor(() => expect(stub!.calls).toHaveLength(1));
    expect(stub.calls[0]).toMatchObject({ command: "window.hide", args: undefined });
    stub.calls[0]!.resolve(null);
    await expect(done).resolves.toBeUndefined();
  });

  it("fails outside the host", async () => {
    await expect(hideOwnWindow()).rejects.toThrow();
  });

  it("passes on the host's refusal", async () => {
    stub = installStubHost();
    const done = hideOwnWindow();
    await vi.waitFor(() => expect(stub!.calls).toHaveLength(1));
    stub.calls[0]!.reject(new Error("window.hide is not allowed"));
    await expect(done).rejects.toThrow("window.hide is not allowed");
  });
});
