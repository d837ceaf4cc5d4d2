import { render } from "preact";
import "./style.css";
import { loadDictionaries, pageGuard } from "../guard/pageGuard";
import { isInHost, queryWordGuard } from "./host";
import { currentLanguage } from "./i18n";
import { PanelApp } from "./PanelApp";
import { startTransformResponder } from "./responder";

const DICTIONARY_DELAY_MS = 3000;

// The responder comes first: the host may send words before the panel is ever shown.
if (isInHost()) {
  startTransformResponder();
  void queryWordGuard().then((on) => pageGuard.setOn(on));
  // Built in a worker once start-up is over (the first words must not wait behind six
  // megabytes of dictionaries); until then the guard works by its rules alone.
  setTimeout(() => loadDictionaries(), DICTIONARY_DELAY_MS);
}

document.documentElement.lang = currentLanguage();
const root = document.getElementById("root");
if (root) render(<PanelApp />, root);
