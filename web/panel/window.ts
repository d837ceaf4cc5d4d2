// Window control for the page's own window. Kept out of the start-up script:
// it is only needed when the user closes the panel.
import { SHELL_OPERATIONS } from "./contract";
import type { ImlovarHost } from "./host";

export interface OwnWindow {
  readonly label: string;
  hide(): Promise<void>;
}

export function getOwnWindow(): OwnWindow {
  const host: ImlovarHost | undefined = window.__IMLOVAR__;
  if (typeof host !== "object" || host === null) {
    throw new Error("this page is not shown in an Imlovar window");
  }
  return {
    label: host.label,
    // The host applies window operations to the window that sent them.
    hide: async () => {
      await host.invoke(SHELL_OPERATIONS.window_hide);
    },
  };
}
