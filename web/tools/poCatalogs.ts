// Turns the gettext catalogs in po/ into the page's strings at build time, so that the page and the
// host read the same translations. Only messages that come from the page's own sources go in.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import gettextParser from "gettext-parser";
import type { Plugin } from "vite";

export const CATALOGS_MODULE = "virtual:imlovar-catalogs";
const RESOLVED = `\0${CATALOGS_MODULE}`;

/** Language → (English text → translation); untranslated and fuzzy messages are left out. */
export type Catalogs = Record<string, Record<string, string>>;

function fromPage(references: string | undefined): boolean {
  return (references ?? "").split(/\s+/).some((reference) => reference.startsWith("web/"));
}

export function poFiles(poDir: string): string[] {
  return readdirSync(poDir)
    .filter((name) => name.endsWith(".po"))
    .sort()
    .map((name) => join(poDir, name));
}

export function readCatalogs(poDir: string): Catalogs {
  const catalogs: Catalogs = {};
  for (const file of poFiles(poDir)) {
    const language = file.slice(file.lastIndexOf("/") + 1, -".po".length);
    const parsed = gettextParser.po.parse(readFileSync(file));
    const messages: Record<string, string> = {};
    for (const context of Object.values(parsed.translations)) {
      for (const [msgid, entry] of Object.entries(context)) {
        const text = entry.msgstr[0] ?? "";
        if (msgid === "" || text === "" || entry.comments?.flag?.includes("fuzzy")) continue;
        if (!fromPage(entry.comments?.reference)) continue;
        messages[msgid] = text;
      }
    }
    catalogs[language] = messages;
  }
  return catalogs;
}

/** Serves `virtual:imlovar-catalogs`, rebuilt whenever a catalog changes. */
export function poCatalogs(poDir: string): Plugin {
  return {
    name: "imlovar-po-catalogs",
    resolveId: (id) => (id === CATALOGS_MODULE ? RESOLVED : null),
    load(id) {
      if (id !== RESOLVED) return null;
      for (const file of poFiles(poDir)) this.addWatchFile(file);
      return `export default ${JSON.stringify(readCatalogs(poDir))};`;
    },
  };
}
