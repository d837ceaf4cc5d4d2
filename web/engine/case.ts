/** Whether a unit counts as upper case: lower-casing it changes it. Caseless units never do. */
export function isUpperUnit(unit: string): boolean {
  return unit.toLowerCase() !== unit;
}

/**
 * Gives `output` the case of the one source unit it replaces. A multi-unit output gets only
 * its first unit upper-cased ("yo" -> "Yo"); a one-unit output is upper-cased whole.
 */
export function matchCase(output: string, source: string): string {
  if (!isUpperUnit(source)) return output;
  if (output.length > 1) return output.charAt(0).toUpperCase() + output.slice(1);
  return output.toUpperCase();
}
