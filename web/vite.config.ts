import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";
import { poCatalogs } from "./tools/poCatalogs";

const PO_DIR = fileURLToPath(new URL("../po", import.meta.url));

// The page is embedded into the host and served from a custom scheme, so every URL is relative.
export default defineConfig({
  base: "./",
  plugins: [poCatalogs(PO_DIR)],
  server: { port: 1420, strictPort: true },
  build: { outDir: "dist", emptyOutDir: true, target: "es2022" },
  test: {
    include: ["engine/**/*.test.ts", "guard/**/*.test.ts", "panel/**/*.test.{ts,tsx}", "tools/**/*.test.ts"],
  },
});
