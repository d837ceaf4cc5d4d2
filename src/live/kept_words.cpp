#include "live/kept_words.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "live/word_task.hpp"
#include "util/c_handle.hpp"
#include "util/fd_io.hpp"
#include "util/utf.hpp"

namespace imlovar::live {
namespace {

bool is_word(std::string_view word) {
  return !word.empty() && util::utf::is_valid_utf8(word) &&
         util::utf::scalar_count(word) <= MAX_REPLACED_WORD_CHARS;
}

// The file's bytes, or nothing when it is not a regular file we could have written.
std::optional<std::string> read_list_file(const std::filesystem::path& file) {
  const util::UniqueFd fd(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (!fd || fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  std::string bytes(MAX_KEPT_WORDS_FILE_BYTES + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > MAX_KEPT_WORDS_FILE_BYTES) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

// The words of a well-formed list; nothing when anything in it is not.
std::optional<std::vector<std::string>> parse_list(const std::string& bytes) {
  const auto json = nlohmann::json::parse(bytes, nullptr, false);
  if (json.is_discarded() || !json.is_array() || json.size() > MAX_KEPT_WORDS) return std::nullopt;
  std::vector<std::string> words;
  for (const auto& entry : json) {
    if (!entry.is_string() || !is_word(entry.get_ref<const std::string&>())) return std::nullopt;
    words.push_back(entry.get<std::string>());
  }
  return words;
}

}  // namespace

void KeptWords::load(std::optional<std::filesystem::path> file) {
  std::vector<std::string> words;
  if (file) {
    if (const auto bytes = read_list_file(*file)) {
      if (auto parsed = parse_list(*bytes)) words = std::move(*parsed);
    }
  }
  const std::lock_guard lock(mutex_);
  file_ = std::move(file);
  words_.clear();
  folded_.clear();
  for (auto& word : words) {
    auto folded = util::utf::fold_case(word);
    if (std::find(folded_.begin(), folded_.end(), folded) != folded_.end()) continue;
    words_.push_back(std::move(word));
    folded_.push_back(std::move(folded));
  }
}

bool KeptWords::contains(std::string_view word) const {
  const auto folded = util::utf::fold_case(word);
  const std::lock_guard lock(mutex_);
  return std::find(folded_.begin(), folded_.end(), folded) != folded_.end();
}

bool KeptWords::add(std::string_view word) {
  if (!is_word(word)) return false;
  auto folded = util::utf::fold_case(word);
  const std::lock_guard lock(mutex_);
  if (std::find(folded_.begin(), folded_.end(), folded) != folded_.end()) return false;
  if (words_.size() == MAX_KEPT_WORDS) {
    words_.erase(words_.begin());
    folded_.erase(folded_.begin());
  }
  words_.emplace_back(word);
  folded_.push_back(std::move(folded));
  return true;
}

bool KeptWords::remove(std::string_view word) {
  const auto folded = util::utf::fold_case(word);
  const std::lock_guard lock(mutex_);
  const auto found = std::find(folded_.begin(), folded_.end(), folded);
  if (found == folded_.end()) return false;
  words_.erase(words_.begin() + (found - folded_.begin()));
  folded_.erase(found);
  return true;
}

std::vector<std::string> KeptWords::words() const {
  const std::lock_guard lock(mutex_);
  return words_;
}

bool KeptWords::save() const {
  const std::lock_guard one_at_a_time(saving_);
  std::string bytes;
  std::optional<std::filesystem::path> file;
  {
    const std::lock_guard lock(mutex_);
    file = file_;
    bytes = nlohmann::json(words_).dump();
  }
  if (!file) return false;
  std::error_code ignored;
  std::filesystem::create_directories(file->parent_path(), ignored);
  std::string temporary = file->string() + ".XXXXXX";
  const util::UniqueFd fd(mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd) return false;
  const bool written = util::write_all(fd.get(), bytes) && fsync(fd.get()) == 0 &&
                       std::rename(temporary.c_str(), file->c_str()) == 0;
  if (!written) unlink(temporary.c_str());
  return written;
}

}  // namespace imlovar::live
