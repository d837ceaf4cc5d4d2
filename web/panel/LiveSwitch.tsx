import { useEffect, useRef, useState } from "preact/hooks";
import {
  queryChoiceRemembered,
  queryLiveTransform,
  queryPermissionHint,
  querySetupStep,
  requestLiveTransform,
  runSetupStep,
} from "./host";
import { t } from "./i18n";

/** Calls `refresh` whenever the panel is shown again or gets the focus. */
export function onPanelShown(refresh: () => void): () => void {
  const onVisibility = () => {
    if (document.visibilityState === "visible") refresh();
  };
  window.addEventListener("focus", refresh);
  document.addEventListener("visibilitychange", onVisibility);
  return () => {
    window.removeEventListener("focus", refresh);
    document.removeEventListener("visibilitychange", onVisibility);
  };
}

/**
 * The live row. It always shows the host's last answer, never the state asked
 * for, and never blocks clicks: each click asks for the opposite of what is shown.
 * The tray menu and the shortcut change the state behind its back, so it asks
 * again whenever the panel is shown or focused.
 */
export function LiveSwitch() {
  const [isOn, setIsOn] = useState(false);
  const [hint, setHint] = useState<string | null>(null);
  // The host's step beside the hint, as a button label.
  const [step, setStep] = useState<string | null>(null);
  const [forgotten, setForgotten] = useState(false);
  // Counts the answers applied, so that a hint arriving after a later answer is dropped.
  const answers = useRef(0);
  // Counts the calls made, so that a state read before a later click is not applied after it.
  const calls = useRef(0);

  useEffect(() => {
    const refresh = () => {
      const call = ++calls.current;
      void queryLiveTransform().then((on) => {
        if (calls.current !== call) return;
        setIsOn(on);
        // Live transform may have started meanwhile without a click (the host starts a switch
        // remembered as on once the system allows it): what stood in its way is gone.
        if (on) {
          setHint(null);
          setStep(null);
        }
      });
    };
    refresh();
    return onPanelShown(refresh);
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
    ++calls.current;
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
        aria-label={t("Live transform")}
        class={isOn ? "live-switch live-switch--on" : "live-switch"}
        onClick={toggle}
      >
        <span class="live-knob" />
      </button>
      <span class="live-label">{isOn ? t("Live transform · On") : t("Live transform · Off")}</span>
      {hint !== null && <span class="live-hint">{hint}</span>}
      {hint !== null && step !== null && (
        <button type="button" class="live-step" onClick={takeStep}>
          {step}
        </button>
      )}
      {forgotten && <span class="live-note">{t("This choice could not be saved: Imlovar will not remember it.")}</span>}
    </div>
  );
}
