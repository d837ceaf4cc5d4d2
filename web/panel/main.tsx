import { render } from "preact";
import "./style.css";
import { loadDictionaries, pageGuard } from "../guard/pageGuard";
import { isInHost, queryWordGuard } from "./host";
import { currentLanguage } from "./i18n";
import { PanelApp } from "./PanelApp";
import { startTransformResponder } from "./responder";

// The responder comes first: the host may send words before the panel is ever shown.
if (isInHost()) {
  startTransformResponder();
  void queryWordGuard().then((on) => pageGuard.setOn(on));
  // Built in a worker while the page starts; until then the guard works by its rules alone.
  loadDictionaries();
}

document.documentElement.lang = currentLanguage();
const root = document.getElementById("root");
if (root) render(<PanelApp />, root);
