// Word sets kept as sorted 32-bit hashes: about 4 bytes a word instead of a string each. A
// false "yes" needs a collision with one of the set's words, about one in 20,000 for the
// largest set here; a "no" is always right.

/** FNV-1a over the UTF-16 units of `text`, from `start` to `end`. */
export function hashText(text: string, start = 0, end = text.length): number {
  let h = 0x811c9dc5;
  for (let i = start; i < end; i++) {
    h ^= text.charCodeAt(i);
    h = Math.imul(h, 0x01000193);
  }
  return h >>> 0;
}

/** Sorts and removes repeats; the result is what `hasHash` searches. */
export function sortedUnique(hashes: Uint32Array): Uint32Array {
  hashes.sort();
  let n = 0;
  for (let i = 0; i < hashes.length; i++) if (i === 0 || hashes[i] !== hashes[n - 1]) hashes[n++] = hashes[i]!;
  return hashes.slice(0, n);
}

/** Index of `hash` in the sorted `set`, or -1. */
export function indexOfHash(set: Uint32Array, hash: number): number {
  let lo = 0;
  let hi = set.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >>> 1;
    const value = set[mid]!;
    if (value < hash) lo = mid + 1;
    else if (value > hash) hi = mid - 1;
    else return mid;
  }
  return -1;
}

export function hasHash(set: Uint32Array, hash: number): boolean {
  return indexOfHash(set, hash) >= 0;
}
