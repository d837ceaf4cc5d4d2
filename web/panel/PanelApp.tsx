import { useEffect } from "preact/hooks";
import { hideOwnWindow } from "./host";
import { GuardSwitch } from "./GuardSwitch";
import { t } from "./i18n";
import { KeptWords } from "./KeptWords";
import { LiveSwitch } from "./LiveSwitch";

function onKeyDown(event: KeyboardEvent): void {
  // Escape closes the panel whatever modifiers are held. The event is left to
  // run its course; a failed hide (outside the host) changes nothing.
  if (event.key === "Escape") hideOwnWindow().catch(() => {});
}

export function PanelApp() {
  useEffect(() => {
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);

  return (
    <main class="app">
      <LiveSwitch />
      <GuardSwitch />
      <p class="hint">{t(
          "Type anywhere — Uzbek Cyrillic or old-Latin becomes reformed new-Latin as you go. Works in most text fields; password fields and terminals are left alone.",
        )}</p>
      <KeptWords />
    </main>
  );
}
