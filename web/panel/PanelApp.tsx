import { useEffect } from "preact/hooks";
import { hideOwnWindow } from "./host";
import { GuardSwitch } from "./GuardSwitch";
import { KeptWords } from "./KeptWords";
import { LiveSwitch } from "./LiveSwitch";

export const HELP_TEXT =
  "Type anywhere — Uzbek Cyrillic or old-Latin becomes reformed new-Latin as you go. Works in most text fields; password fields and terminals are left alone.";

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
      <p class="hint">{HELP_TEXT}</p>
      <KeptWords />
    </main>
  );
}
