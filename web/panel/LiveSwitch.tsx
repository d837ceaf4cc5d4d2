import { useEffect, useState } from "preact/hooks";
import { queryChoiceRemembered, queryLiveTransform, requestLiveTransform } from "./host";

export const LIVE_LABEL_PREFIX = "Live transform · ";
export const ACCESSIBILITY_HINT =
  "Enable Imlovar in System Settings → Accessibility, then toggle again.";
export const NOT_REMEMBERED_NOTE = "This choice could not be saved: Imlovar will not remember it.";

/**
 * The live row. It always shows the host's last answer, never the state asked
 * for, and never blocks clicks: each click asks for the opposite of what is shown.
 */
export function LiveSwitch() {
  const [isOn, setIsOn] = useState(false);
  const [showHint, setShowHint] = useState(false);
  const [forgotten, setForgotten] = useState(false);

  useEffect(() => {
    void queryLiveTransform().then(setIsOn);
  }, []);

  const toggle = async () => {
    const wanted = !isOn;
    const answer = await requestLiveTransform(wanted);
    setIsOn(answer);
    // A refused attempt to turn on usually means the Accessibility permission is missing.
    setShowHint(wanted && !answer);
    setForgotten(!(await queryChoiceRemembered()));
  };

  return (
    <div class="live">
      <button
        type="button"
        role="switch"
        aria-checked={isOn ? "true" : "false"}
        aria-label="Live transform"
        class={isOn ? "live-switch live-switch--on" : "live-switch"}
        onClick={toggle}
      >
        <span class="live-knob" />
      </button>
      <span class="live-label">{LIVE_LABEL_PREFIX + (isOn ? "On" : "Off")}</span>
      {showHint && <span class="live-hint">{ACCESSIBILITY_HINT}</span>}
      {forgotten && <span class="live-note">{NOT_REMEMBERED_NOTE}</span>}
    </div>
  );
}
