/** The three script classes a UTF-16 unit can belong to. */
export type ScriptClass = "cyrillic" | "old-latin" | "foreign";

/** A maximal stretch of units of one class; offsets are UTF-16 units, `end` exclusive. */
export interface ScriptRun {
  text: string;
  script: ScriptClass;
  start: number;
  end: number;
}

/** One run of the input together with what it became. */
export interface TransformSegment {
  source: string;
  output: string;
  script: ScriptClass;
  start: number;
  end: number;
}

/** A spelling choice the Cyrillic converter made for one source unit. */
export interface TransformFlag {
  start: number;
  end: number;
  /** The spelling used, always lower case. */
  chosen: string;
  /** The spelling not used; exactly one element. */
  alternatives: string[];
  reason: "cyrillic-e-position" | "cyrillic-ts";
}

export interface TransformResult {
  text: string;
  segments: TransformSegment[];
  flags: TransformFlag[];
}
