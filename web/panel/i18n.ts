// The page's texts in the user's language. Texts are written in English in the sources, marked
// with t(), and looked up in the catalogs built from po/; a missing translation shows the English.
import catalogs from "virtual:imlovar-catalogs";
import { currentHost } from "./host";

export type Language = "en" | "uz" | "ru";

/**
 * The first language of `tags` that the program speaks ("uz-UZ", "uz_UZ@cyrillic", "ru-RU.UTF-8"
 * and the like); English when none is. Uzbek in any script gets the new Latin alphabet.
 */
export function pickLanguage(tags: readonly string[]): Language {
  for (const tag of tags) {
    const primary = tag.trim().toLowerCase().split(/[-_.@]/)[0];
    if (primary === "uz" || primary === "ru" || primary === "en") return primary;
  }
  return "en";
}

/** The host says which language it speaks; in a browser the browser's languages decide. */
export function pageLanguage(): Language {
  const told = currentHost()?.language;
  if (typeof told === "string") return pickLanguage([told]);
  return pickLanguage(navigator.languages ?? [navigator.language]);
}

let language: Language | undefined;

export function currentLanguage(): Language {
  return (language ??= pageLanguage());
}

/** For tests: speak `next` from now on (undefined: decide again). */
export function setLanguage(next: Language | undefined): void {
  language = next;
}

/** `english` in the page's language; the English itself when there is no translation. */
export function t(english: string): string {
  return catalogs[currentLanguage()]?.[english] || english;
}

/** t() of a text with {name} placeholders, then filled in. */
export function tf(english: string, values: Record<string, string>): string {
  return t(english).replace(/\{(\w+)\}/g, (whole, name: string) => values[name] ?? whole);
}
