import { defineConfig } from "vitest/config";

// Tests of the built page (web/dist) in Debian's Chromium. They build nothing: build first.
export default defineConfig({
  test: {
    include: ["tests/**/*.test.ts"],
    environment: "node",
    fileParallelism: false,
    // Only guards against hangs.
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
