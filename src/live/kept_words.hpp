// The words the user keeps as written: they are never sent for conversion. The list lives in
// "kept-words.json" beside the live-transform setting, a JSON array of strings, and is read once
// at start.
#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imlovar::live {

inline constexpr std::string_view KEPT_WORDS_FILE_NAME = "kept-words.json";
// A longer list drops its oldest word; a file beyond either limit is not ours and reads as empty.
inline constexpr std::size_t MAX_KEPT_WORDS = 500;
inline constexpr std::size_t MAX_KEPT_WORDS_FILE_BYTES = 64 * 1024;

// Any thread; each call holds a lock for a moment.
class KeptWords {
 public:
  // Reads the list from `file`. A missing, unreadable, corrupt or oversized file gives an empty
  // list, and the file is left as it is until the list changes.
  void load(std::optional<std::filesystem::path> file);

  // Whole word, without regard to case.
  bool contains(std::string_view word) const;
  // False when the word is kept already, or is no word (empty, too long, not UTF-8).
  bool add(std::string_view word);
  // False when no kept word matches (without regard to case).
  bool remove(std::string_view word);
  // Oldest first.
  std::vector<std::string> words() const;

  // Writes the list: a temporary file beside it, then renamed over it, so that a reader sees the
  // old list or the new one, never a part. False when it could not be written.
  bool save() const;

 private:
  mutable std::mutex mutex_;
  mutable std::mutex saving_;  // one save at a time, each writing the list as it is then
  std::optional<std::filesystem::path> file_;
  std::vector<std::string> words_;
  std::vector<std::string> folded_;  // the words without case, for comparing
};

}  // namespace imlovar::live
