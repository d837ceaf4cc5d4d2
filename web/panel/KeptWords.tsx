import { useEffect, useState } from "preact/hooks";
import { t, tf } from "./i18n";
import { forgetKeptWord, listKeptWords } from "./keptWords";

/**
 * The words kept as written, each with a button that lets it be converted again. Words are
 * learned while the panel is hidden, so the list is read again whenever the panel gets the
 * focus. With no kept word there is nothing at all.
 */
export function KeptWords() {
  const [words, setWords] = useState<string[]>([]);

  useEffect(() => {
    const refresh = () => void listKeptWords().then(setWords);
    refresh();
    window.addEventListener("focus", refresh);
    return () => window.removeEventListener("focus", refresh);
  }, []);

  if (words.length === 0) return null;
  return (
    <section class="kept" aria-label={t("Words kept as typed")}>
      <span class="kept-label">{t("Kept as typed:")}</span>
      <ul class="kept-list">
        {words.map((word) => (
          <li class="kept-word" key={word}>
            <span class="kept-text">{word}</span>
            <button
              type="button"
              class="kept-remove"
              aria-label={tf("Convert {word} again", { word })}
              title={t("Convert again")}
              onClick={() => void forgetKeptWord(word, words).then(setWords)}
            >
              ×
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
