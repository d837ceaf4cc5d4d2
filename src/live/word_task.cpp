#include "live/word_task.hpp"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <utility>

#include "live/bridge.hpp"
#include "live/platform.hpp"
#include "live/replacer.hpp"

namespace imlovar::live {
namespace {

asio::awaitable<void> word_task(AppHandle app, FinishedWord word, std::uint64_t generation) {
  auto output = co_await app->bridge().transform(app, word.text);
  if (!output || *output == word.text) co_return;
  // A key pressed after the word ended means the user moved on; leave the word alone. Asked
  // again once the poster holds the keyboard: a key already typed may still be on its way.
  const auto word_is_current = [generation] { return GENERATION.load() == generation; };
  if (!word_is_current()) co_return;
  replace_word(app->platform().poster(), word.char_count, *output, word.terminator,
               word_is_current);
}

}  // namespace

void on_word(const AppHandle& app, FinishedWord word) {
  if (word.char_count > MAX_REPLACED_WORD_CHARS) return;
  const auto generation = GENERATION.load();
  asio::co_spawn(app->runtime(), word_task(app, std::move(word), generation), asio::detached);
}

}  // namespace imlovar::live
