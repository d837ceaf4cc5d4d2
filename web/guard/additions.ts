// Uzbek forms the hunspell-uz list lacks, written in Cyrillic. Each group says where it comes
// from; the list is small on purpose: a form here wins over the English and Russian lists.
export const UZBEK_ADDITIONS: readonly string[] = Object.freeze([
  // Detached suffixes and particles, written apart in real text ("Тошкент да", "келди ми"):
  // the grammar's own list.
  "у", "ю", "гача", "ни", "да", "га", "ка", "қа", "дан", "та", "ми", "чи", "ку", "ки", "эди", "экан", "эмас", "ва", "ҳам",
  // Loanwords of everyday Uzbek that hunspell-uz lacks, seen in the uz@cyrillic translations
  // of the GTK and KDE libraries (Debian's locale files), with the forms they take there.
  "конверт", "диалог", "диалоги", "палитра", "офсет", "мобил", "логотип", "супер", "клавиша",
  "клавиатура", "режим", "кириллица", "транслитерация",
]);
