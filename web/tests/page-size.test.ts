import { readdir, readFile } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import { describe, expect, it } from "vitest";
import { DIST } from "./support/panel-harness";

const LIMIT = 30 * 1024;

async function files(folder: string): Promise<string[]> {
  const entries = await readdir(folder, { withFileTypes: true, recursive: true });
  return entries.filter((e) => e.isFile()).map((e) => `${e.parentPath}/${e.name}`);
}

describe("the built page", () => {
  it("weighs at most 30 KB gzipped, all files together", async () => {
    const paths = await files(DIST);
    expect(paths.some((p) => p.endsWith("/index.html"))).toBe(true);
    let total = 0;
    for (const path of paths) total += gzipSync(await readFile(path), { level: 9 }).length;
    console.log(`page: ${paths.length} files, ${total} bytes gzipped`);
    expect(total).toBeLessThanOrEqual(LIMIT);
  });
});
