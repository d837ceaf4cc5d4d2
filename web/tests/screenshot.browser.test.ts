// The panel as the package's AppStream metadata shows it: light appearance, live transform on, at
// double density. packaging/screenshots/update.sh copies the picture into packaging/.
import { mkdir } from "node:fs/promises";
import { describe, expect, it } from "vitest";
import { ON, openWith, RESULTS, shown, useHarness } from "./support/panel-harness";

const harness = useHarness();

describe("the screenshot for the package metadata", () => {
  it("shows the panel switched on, at 840 × 400 pixels", async () => {
    const page = await openWith(harness, true, { colorScheme: "light", scale: 2 });
    expect(await shown(page)).toEqual({ ...ON, hint: null });
    await mkdir(RESULTS, { recursive: true });
    const png = await page.screenshot({ path: `${RESULTS}/panel-appstream.png` });
    // The PNG header holds the width and the height, big-endian, at bytes 16 and 20.
    expect([png.readUInt32BE(16), png.readUInt32BE(20)]).toEqual([840, 400]);
  });
});
