// The words the user keeps as written, as the host keeps them.
import { COMMANDS } from "./contract";
import { currentHost } from "./host";

function asWordList(value: unknown): string[] {
  return Array.isArray(value) && value.every((word) => typeof word === "string") ? value : [];
}

/** The kept words, oldest first; none outside the host or when the host refuses. */
export async function listKeptWords(): Promise<string[]> {
  const host = currentHost();
  if (!host) return [];
  try {
    return asWordList(await host.invoke(COMMANDS.kept_words.name));
  } catch {
    return [];
  }
}

/** Lets the host convert `word` again; answers the list afterwards (unchanged on a refusal). */
export async function forgetKeptWord(word: string, current: string[]): Promise<string[]> {
  const host = currentHost();
  if (!host) return current;
  try {
    return asWordList(await host.invoke(COMMANDS.forget_kept_word.name, {
      [COMMANDS.forget_kept_word.args.word]: word,
    }));
  } catch {
    return current;
  }
}
