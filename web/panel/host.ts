// The page's side of the host bridge. The host injects `window.__IMLOVAR__`
// before any page script runs; in an ordinary browser it is absent.
import { COMMANDS } from "./contract";
import { t } from "./i18n";

export interface ImlovarHost {
  /** The label of the window showing this page ("main"). */
  readonly label: string;
  /** The language the host speaks to the user ("en", "uz", "ru"). */
  readonly language?: string;
  /** Calls a host command; rejects with the host's refusal text. */
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Calls a host command without waiting: nothing comes back, not even a refusal. */
  send(command: string, args?: Record<string, unknown>): void;
  /** Subscribes to a host event; returns the function that unsubscribes. */
  listen(event: string, handler: (payload: unknown) => void): () => void;
}

declare global {
  interface Window {
    __IMLOVAR__?: ImlovarHost;
  }
}

export function currentHost(): ImlovarHost | undefined {
  const host = window.__IMLOVAR__;
  return typeof host === "object" && host !== null ? host : undefined;
}

export function isInHost(): boolean {
  return currentHost() !== undefined;
}

// A failed call, or one made outside the host, counts as "off".
async function askLiveState(command: string, args?: Record<string, unknown>): Promise<boolean> {
  const host = currentHost();
  if (!host) return false;
  try {
    return (await host.invoke(command, args)) === true;
  } catch {
    return false;
  }
}

/** Whether live transform is on, as the host reports it. */
export function queryLiveTransform(): Promise<boolean> {
  return askLiveState(COMMANDS.live_transform_enabled.name);
}

/** Asks the host to turn live transform on or off; answers the state after the call. */
export function requestLiveTransform(on: boolean): Promise<boolean> {
  const { name, args } = COMMANDS.set_live_transform;
  return askLiveState(name, { [args.on]: on });
}

/**
 * Whether the host could store the last switch, so that the next start follows it. Only an
 * explicit "no" counts: a failed call, or one made outside the host, says nothing is wrong.
 */
export async function queryChoiceRemembered(): Promise<boolean> {
  const host = currentHost();
  if (!host) return true;
  try {
    return (await host.invoke(COMMANDS.live_transform_remembered.name)) !== false;
  } catch {
    return true;
  }
}

/** What the panel says after a refused switch when it is not shown by the host (in English). */
export const OUTSIDE_HOST_HINT = "Live transform works only in the Imlovar app.";

/**
 * What the user must do before live transform can start, in the host's words (they differ by
 * platform). Nothing when the host cannot say.
 */
export async function queryPermissionHint(): Promise<string | null> {
  const host = currentHost();
  if (!host) return t("Live transform works only in the Imlovar app.");
  try {
    const hint = await host.invoke(COMMANDS.live_transform_hint.name);
    return typeof hint === "string" && hint !== "" ? hint : null;
  } catch {
    return null;
  }
}

/**
 * A step the host offers beside its hint, as a button (e.g. restarting the input-method service):
 * its label, or nothing when there is none or the host cannot say.
 */
export async function querySetupStep(): Promise<string | null> {
  const host = currentHost();
  if (!host) return null;
  try {
    const label = await host.invoke(COMMANDS.live_transform_setup_step.name);
    return typeof label === "string" && label !== "" ? label : null;
  } catch {
    return null;
  }
}

/** Runs the host's offered step; answers whether it was started. */
export function runSetupStep(): Promise<boolean> {
  return askLiveState(COMMANDS.run_live_transform_setup_step.name);
}

/** Hides the window showing this page. The window-control code is fetched on first use only. */
export async function hideOwnWindow(): Promise<void> {
  const { getOwnWindow } = await import("./window");
  await getOwnWindow().hide();
}

/** Whether words the guard finds English or Russian are left as typed; on when the host cannot say. */
export async function queryWordGuard(): Promise<boolean> {
  const host = currentHost();
  if (!host) return true;
  try {
    return (await host.invoke(COMMANDS.word_guard_enabled.name)) !== false;
  } catch {
    return true;
  }
}

/** Stores the word guard's switch; answers whether the next start will follow it. */
export async function requestWordGuard(on: boolean): Promise<boolean> {
  const host = currentHost();
  if (!host) return false;
  const { name, args } = COMMANDS.set_word_guard;
  try {
    return (await host.invoke(name, { [args.on]: on })) === true;
  } catch {
    return false;
  }
}
