// The command table the page calls by name with a JSON object of named arguments, and the
// argument decoding every command shares.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "live/app.hpp"
#include "util/result.hpp"

namespace imlovar::shell {

// What a command answers: a JSON value, or the refusal the page's promise rejects with.
using CommandResult = util::Result<nlohmann::json>;

// The arguments of one call. Keys the command does not ask for are ignored.
class CommandArgs {
 public:
  CommandArgs(std::string_view command, const nlohmann::json& object);

  // A JSON boolean.
  util::Result<bool> boolean(std::string_view name) const;
  // A JSON integer from 0 to 2^64-1, written without fraction or exponent.
  util::Result<std::uint64_t> unsigned64(std::string_view name) const;
  // A JSON string.
  util::Result<std::string> string(std::string_view name) const;

 private:
  const nlohmann::json* find(std::string_view name) const;
  util::Error missing(std::string_view name) const;
  util::Error ill_typed(std::string_view name, std::string_view expected) const;

  std::string command_;
  const nlohmann::json& object_;
};

// Runs on the main thread with the application handle and the call's arguments.
using CommandHandler = std::function<CommandResult(const live::AppHandle&, const CommandArgs&)>;

class CommandTable {
 public:
  void add(std::string name, CommandHandler handler);

  // Decodes and runs one call; a command the table does not hold is refused.
  // `arguments` must be a JSON object (null counts as no arguments).
  CommandResult call(std::string_view name, const live::AppHandle& app,
                     const nlohmann::json& arguments) const;

 private:
  std::map<std::string, CommandHandler, std::less<>> handlers_;
};

}  // namespace imlovar::shell
