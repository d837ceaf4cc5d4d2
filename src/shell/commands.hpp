// The command table the page calls by name with a JSON object of named arguments, and the
// argument decoding every command shares.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "live/app.hpp"

namespace imlovar::shell {

// Why a call was refused; the page's promise rejects with this text.
struct CommandError {
  std::string message;
};

template <class T>
using Decoded = std::variant<T, CommandError>;

using CommandOutcome = std::variant<nlohmann::json, CommandError>;

// The arguments of one call. Keys the command does not ask for are ignored.
class CommandArgs {
 public:
  CommandArgs(std::string_view command, const nlohmann::json& object);

  // A JSON boolean.
  Decoded<bool> boolean(std::string_view name) const;
  // A JSON integer from 0 to 2^64-1, written without fraction or exponent.
  Decoded<std::uint64_t> unsigned64(std::string_view name) const;
  // A JSON string.
  Decoded<std::string> string(std::string_view name) const;

 private:
  const nlohmann::json* find(std::string_view name) const;
  CommandError missing(std::string_view name) const;
  CommandError ill_typed(std::string_view name, std::string_view expected) const;

  std::string command_;
  const nlohmann::json& object_;
};

// Runs on the main thread with the application handle and the call's arguments.
using CommandHandler = std::function<CommandOutcome(const live::AppHandle&, const CommandArgs&)>;

class CommandTable {
 public:
  void add(std::string name, CommandHandler handler);
  bool contains(std::string_view name) const;

  // Decodes and runs one call. Nothing when the table has no such command.
  // `arguments` must be a JSON object (null counts as no arguments).
  std::optional<CommandOutcome> call(std::string_view name, const live::AppHandle& app,
                                    const nlohmann::json& arguments) const;

 private:
  std::map<std::string, CommandHandler, std::less<>> handlers_;
};

// The refusal for a name that no table holds.
CommandError unknown_command(std::string_view name);

}  // namespace imlovar::shell
