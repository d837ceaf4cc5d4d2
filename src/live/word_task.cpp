#include "live/word_task.hpp"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <utility>

#include "live/bridge.hpp"
#include "live/live_mode.hpp"
#include "live/platform.hpp"
#include "live/replacer.hpp"

namespace imlovar::live {
namespace {

asio::awaitable<void> word_task(AppHandle app, FinishedWord word, std::uint64_t generation,
                                std::optional<std::uint64_t> focus,
                                std::shared_ptr<HeldKey> held) {
  auto output = co_await app->bridge().transform(app, word.text, {word.after, word.fresh});
  if (!output || *output == word.text) co_return;
  // A key pressed after the word ended means the user moved on; leave the word alone. Asked
  // again once the poster holds the keyboard: a key already typed may still be on its way.
  const auto word_is_current = [generation] { return GENERATION.load() == generation; };
  if (!word_is_current()) co_return;
  // Remembered as it goes out, before any later key can be seen, so that a Backspace right
  // after it finds it.
  auto& live_mode = app->live_mode();
  // A word ended by a held key cannot be undone: the key has acted (a message went out) by the
  // time a Backspace could come.
  const bool undoable = word.terminator != HELD_KEY_TERMINATOR;
  replace_word(app->platform().poster(), word.char_count, *output, word.terminator, word_is_current,
               [&] {
                 if (undoable) {
                   live_mode.last_replacement().set({generation, word.text, *output, focus});
                 }
               });
  held.reset();  // the key goes on after the replacement, never before
}

}  // namespace

void on_word(const AppHandle& app, FinishedWord word, std::shared_ptr<HeldKey> held) {
  if (word.char_count > MAX_REPLACED_WORD_CHARS) return;
  if (app->live_mode().kept_words().contains(word.text)) return;
  const auto generation = GENERATION.load();
  const auto focus = app->platform().queries().focus_token();
  asio::co_spawn(app->runtime(),
                 word_task(app, std::move(word), generation, focus, std::move(held)),
                 asio::detached);
}

void keep_word(const AppHandle& app, const std::string& word) {
  if (!app->live_mode().kept_words().add(word)) return;
  asio::post(app->runtime(), [app] { app->live_mode().kept_words().save(); });
}

}  // namespace imlovar::live
