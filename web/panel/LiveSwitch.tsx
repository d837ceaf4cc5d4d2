import { useEffect, useRef, useState } from "preact/hooks";
import {
  queryChoiceRemembered,
  queryLiveTransform,
  queryPermissionHint,
  querySetupStep,
  requestLiveTransform,
  runSetupStep,
} from "./host";

export const LIVE_LABEL_PREFIX = "Live transform · ";
export const NOT_REMEMBERED_NOTE = "This choice could not be saved: Imlovar will not remember it.";

/**
 * The live row. It always shows the host's last answer, never the state asked
 * for, and never blocks clicks: each click asks for the opposite of what is shown.
 */
export function LiveSwitch() {
  const [isOn, setIsOn] = useState(false);
  const [hint, setHint] = useState<string | null>(null);
  // The host's step beside the hint, as a button label.
  const [step, setStep] = useState<string | null>(null);
  const [forgotten, setForgotten] = useState(false);
  // Counts the answers applied, so that a hint arriving after a later answer is dropped.
  const answers = useRef(0);

  useEffect(() => {
    void queryLiveTransform().then(setIsOn);
    // Live transform may have started meanwhile without a click (the host starts a switch
    // remembered as on once the system allows it): the panel looks again when it is shown.
    const refresh = async () => {
      const seen = answers.current;
      const on = await queryLiveTransform();
      if (answers.current !== seen) return;
      setIsOn(on);
      if (on) {
        setHint(null);
        setStep(null);
      }
    };
    window.addEventListener("focus", refresh);
    return () => window.removeEventListener("focus", refresh);
  }, []);

  // What stands in the way now, and the step the host offers against it.
  const explain = async (applied: number) => {
    const text = await queryPermissionHint();
    if (answers.current !== applied) return;
    setHint(text);
    const label = await querySetupStep();
    if (answers.current === applied) setStep(label);
  };

  const toggle = async () => {
    const wanted = !isOn;
    const answer = await requestLiveTransform(wanted);
    const applied = ++answers.current;
    setIsOn(answer);
    // A refused attempt to turn on usually means a missing permission; the host says which.
    if (wanted && !answer) {
      await explain(applied);
    } else {
      setHint(null);
      setStep(null);
    }
    setForgotten(!(await queryChoiceRemembered()));
  };

  const takeStep = async () => {
    setStep(null);
    await runSetupStep();
    // The hint changes with what is left to do.
    await explain(answers.current);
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
      {hint !== null && step !== null && (
        <button type="button" class="live-step" onClick={takeStep}>
          {step}
        </button>
      )}
      {forgotten && <span class="live-note">{NOT_REMEMBERED_NOTE}</span>}
    </div>
  );
}
