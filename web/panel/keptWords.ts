// The words the user keeps as written, as the host keeps them.
import { currentHost } from "./host";

function asWordList(value: unknown): string[] {
  return Array.isArray(value) && value.every((word) => typeof word === "string") ? value : [];
}

/** The kept words, oldest first; none outside the host or when the host refuses. */
export async function listKeptWords(): Promise<string[]> {
  const host = currentHost();
  if (!host) return [];
  try {
    return asWordList(await host.invoke("kept_words"));
  } catch {
    return [];
  }
}

/** Lets the host convert `word` again; answers the list afterwards (unchanged on a refusal). */
export async function forgetKeptWord(word: string, current: string[]): Promise<string[]> {
  const host = currentHost();
  if (!host) return current;
  try {
    return asWordList(await host.invoke("forget_kept_word", { word }));
  } catch {
    return current;
  }
}
