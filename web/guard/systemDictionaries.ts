// Where Debian's hunspell packages put the dictionaries the guard reads. The host serves these
// three paths, and no other, to the page.
export const DICTIONARY_DIR = "/usr/share/hunspell";
export const DICTIONARY_FILES = Object.freeze({
  uzbek: "uz_UZ.dic",
  englishAff: "en_US.aff",
  englishDic: "en_US.dic",
  russianAff: "ru_RU.aff",
  russianDic: "ru_RU.dic",
});
export const DICTIONARY_PACKAGES = "hunspell-uz, hunspell-en-us, hunspell-ru";
/** What the host answers with the size and time of each of the files above, one a line. */
export const DICTIONARY_SOURCES = "sources";
/** The compiled lists the host keeps between starts (read, and written with PUT). */
export const WORD_LIST_CACHE = "word-lists";
