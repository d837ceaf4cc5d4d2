#include "shell/commands.hpp"

namespace imlovar::shell {

CommandArgs::CommandArgs(std::string_view command, const nlohmann::json& object)
    : command_(command), object_(object) {}

const nlohmann::json* CommandArgs::find(std::string_view name) const {
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(name);
  return it == object_.end() ? nullptr : &*it;
}

util::Error CommandArgs::missing(std::string_view name) const {
  return {"invalid args `" + std::string(name) + "` for command `" + command_ +
          "`: missing required key " + std::string(name)};
}

util::Error CommandArgs::ill_typed(std::string_view name, std::string_view expected) const {
  return {"invalid args `" + std::string(name) + "` for command `" + command_ + "`: expected " +
          std::string(expected)};
}

util::Result<bool> CommandArgs::boolean(std::string_view name) const {
  const auto* value = find(name);
  if (value == nullptr) return missing(name);
  if (!value->is_boolean()) return ill_typed(name, "a boolean");
  return value->get<bool>();
}

util::Result<std::uint64_t> CommandArgs::unsigned64(std::string_view name) const {
  const auto* value = find(name);
  if (value == nullptr) return missing(name);
  // The parser keeps the form it read: only digits without sign, fraction or exponent, within
  // 64 bits, come out as an unsigned number; 1.0, 1e3 and numbers past 2^64-1 come out as floats.
  if (!value->is_number_unsigned())
    return ill_typed(name, "an integer from 0 to 18446744073709551615");
  return value->get<std::uint64_t>();
}

util::Result<std::string> CommandArgs::string(std::string_view name) const {
  const auto* value = find(name);
  if (value == nullptr) return missing(name);
  if (!value->is_string()) return ill_typed(name, "a string");
  return value->get<std::string>();
}

void CommandTable::add(std::string name, CommandHandler handler) {
  handlers_.insert_or_assign(std::move(name), std::move(handler));
}

CommandResult CommandTable::call(std::string_view name, const live::AppHandle& app,
                                 const nlohmann::json& arguments) const {
  auto it = handlers_.find(name);
  if (it == handlers_.end()) return util::Error{"command " + std::string(name) + " not found"};
  static const nlohmann::json NO_ARGUMENTS = nlohmann::json::object();
  const nlohmann::json& object = arguments.is_null() ? NO_ARGUMENTS : arguments;
  if (!object.is_object()) {
    return util::Error{"invalid args for command `" + std::string(name) +
                       "`: expected an object of named arguments"};
  }
  return it->second(app, CommandArgs(name, object));
}

}  // namespace imlovar::shell
