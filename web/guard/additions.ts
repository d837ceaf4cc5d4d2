// Uzbek forms the hunspell-uz list lacks, written in Cyrillic. Each group says where it comes
// from; the list is small on purpose: a form here wins over the English and Russian lists.
export const UZBEK_ADDITIONS: readonly string[] = Object.freeze([
  // Detached suffixes and particles, written apart in real text ("Тошкент да", "келди ми"):
  // the grammar's own list.
  "у", "ю", "ни", "да", "га", "ка", "қа", "дан", "та", "ми", "чи", "ку", "ки", "эди", "экан", "эмас", "ва", "ҳам",
]);
