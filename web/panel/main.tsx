import { render } from "preact";
import "./style.css";
import { isInHost } from "./host";
import { currentLanguage } from "./i18n";
import { PanelApp } from "./PanelApp";
import { startTransformResponder } from "./responder";

// The responder comes first: the host may send words before the panel is ever shown.
if (isInHost()) startTransformResponder();

document.documentElement.lang = currentLanguage();
const root = document.getElementById("root");
if (root) render(<PanelApp />, root);
