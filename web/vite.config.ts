import { defineConfig } from "vitest/config";

// The page is embedded into the host and served from a custom scheme, so every URL is relative.
export default defineConfig({
  base: "./",
  server: { port: 1420, strictPort: true },
  build: { outDir: "dist", emptyOutDir: true, target: "es2022" },
  test: {
    include: ["engine/**/*.test.ts", "guard/**/*.test.ts", "panel/**/*.test.{ts,tsx}", "tools/**/*.test.ts"],
  },
});
