import { useEffect, useState } from "preact/hooks";
import { type PageGuard, pageGuard } from "../guard/pageGuard";
import { DICTIONARY_PACKAGES } from "../guard/systemDictionaries";
import { requestWordGuard } from "./host";
import { t, tf } from "./i18n";

export const GUARD_LABEL = "Leave English and Russian words as typed";
export const DICTIONARIES_MISSING_NOTE = `English and Russian words can only be recognised once the dictionaries are installed (${DICTIONARY_PACKAGES}).`;

function dictionariesMissingNote(): string {
  return tf(
    "English and Russian words can only be recognised once the dictionaries are installed ({packages}).",
    { packages: DICTIONARY_PACKAGES },
  );
}

/**
 * The word guard's row. The page applies the switch at once (the responder asks the same
 * guard); the host only remembers it.
 */
export function GuardSwitch({ guard = pageGuard }: { guard?: PageGuard }) {
  const [, redraw] = useState(0);
  const [forgotten, setForgotten] = useState(false);
  useEffect(() => guard.subscribe(() => redraw((n) => n + 1)), [guard]);

  const toggle = async () => {
    const wanted = !guard.on;
    guard.setOn(wanted);
    setForgotten(!(await requestWordGuard(wanted)));
  };

  return (
    // The dictionaries' state and where the lists came from, for diagnostics and tests.
    <div class="guard" data-dictionaries={guard.state} data-word-lists={guard.state === "ready" ? (guard.fromCache ? "kept" : "compiled") : undefined}>
      <button
        type="button"
        role="switch"
        aria-checked={guard.on ? "true" : "false"}
        aria-label={t("Leave English and Russian words as typed")}
        class={guard.on ? "guard-switch guard-switch--on" : "guard-switch"}
        onClick={toggle}
      >
        <span class="guard-knob" />
      </button>
      <span class="guard-label">{t("Leave English and Russian words as typed")}</span>
      {guard.on && guard.state === "missing" && <span class="guard-note">{dictionariesMissingNote()}</span>}
      {forgotten && <span class="guard-note">{t("This choice could not be saved: Imlovar will not remember it.")}</span>}
    </div>
  );
}
