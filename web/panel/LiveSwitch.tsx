import { useEffect, useRef, useState } from "preact/hooks";
import { queryChoiceRemembered, queryLiveTransform, queryPermissionHint, requestLiveTransform } from "./host";

export const LIVE_LABEL_PREFIX = "Live transform · ";
export const NOT_REMEMBERED_NOTE = "This choice could not be saved: Imlovar will not remember it.";

/**
 * The live row. It always shows the host's last answer, never the state asked
 * for, and never blocks clicks: each click asks for the opposite of what is shown.
 */
export function LiveSwitch() {
  const [isOn, setIsOn] = useState(false);
  const [hint, setHint] = useState<string | null>(null);
  const [forgotten, setForgotten] = useState(false);
  // Counts the answers applied, so that a hint arriving after a later answer is dropped.
  const answers = useRef(0);

  useEffect(() => {
    void queryLiveTransform().then(setIsOn);
  }, []);

  const toggle = async () => {
    const wanted = !isOn;
    const answer = await requestLiveTransform(wanted);
    const applied = ++answers.current;
    setIsOn(answer);
    // A refused attempt to turn on usually means a missing permission; the host says which.
    if (wanted && !answer) {
      const text = await queryPermissionHint();
      if (answers.current === applied) setHint(text);
    } else {
      setHint(null);
    }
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
      {hint !== null && <span class="live-hint">{hint}</span>}
      {forgotten && <span class="live-note">{NOT_REMEMBERED_NOTE}</span>}
    </div>
  );
}
