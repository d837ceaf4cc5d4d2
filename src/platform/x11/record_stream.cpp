#include "platform/x11/record_stream.hpp"

#include <algorithm>

namespace imlovar::platform::x11 {
namespace {

std::uint16_t read16(std::span<const std::uint8_t> data, std::size_t at, bool swapped) {
  std::uint16_t value = 0;
  std::copy_n(data.begin() + at, 2, reinterpret_cast<std::uint8_t*>(&value));
  return swapped ? __builtin_bswap16(value) : value;
}

std::uint32_t read32(std::span<const std::uint8_t> data, std::size_t at, bool swapped) {
  std::uint32_t value = 0;
  std::copy_n(data.begin() + at, 4, reinterpret_cast<std::uint8_t*>(&value));
  return swapped ? __builtin_bswap32(value) : value;
}

bool is_key_type(std::uint8_t type) { return type == KEY_PRESS || type == KEY_RELEASE; }

RecordedItem parse_request(std::uint32_t client, std::span<const std::uint8_t> data, bool swapped,
                           std::uint8_t xtest_opcode) {
  if (data.size() < 4) return Ignored{};
  if (xtest_opcode != 0 && data[0] == xtest_opcode && data[1] == XTEST_FAKE_INPUT) {
    if (data.size() < 6 || !is_key_type(data[4])) return Ignored{};
    return FakeKeyRequest{client, data[4], data[5]};
  }
  if (data[0] == NO_OPERATION) {
    if (data.size() < 8) return Ignored{};
    return Marker{client, read32(data, 4, swapped)};
  }
  if (data[0] == CHANGE_KEYBOARD_MAPPING) {
    if (data.size() < 8) return Ignored{};
    KeymapChange change{data[4], data[1], data[5], {}};
    const std::size_t count = std::size_t{change.keycode_count} * change.keysyms_per_keycode;
    if (data.size() < 8 + count * 4) return Ignored{};
    change.keysyms.reserve(count);
    for (std::size_t i = 0; i < count; ++i) change.keysyms.push_back(read32(data, 8 + i * 4, swapped));
    return change;
  }
  return Ignored{};
}

}  // namespace

RecordedItem parse_recorded(bool from_client, std::uint32_t client, std::span<const std::uint8_t> data,
                            bool swapped, std::uint8_t xtest_opcode) {
  if (from_client) return parse_request(client, data, swapped, xtest_opcode);
  if (data.size() < 32) return Ignored{};
  const std::uint8_t type = data[0] & 0x7f;
  if (!is_key_type(type)) return Ignored{};
  return DeviceKey{type, data[1], read16(data, 28, swapped)};
}

std::span<const std::uint8_t> RecordedElements::next() {
  constexpr std::uint8_t REPLY = 1;
  constexpr std::uint8_t GENERIC_EVENT = 35;
  std::size_t size = 0;
  if (from_client_) {
    if (rest_.size() >= 4) size = std::size_t{read16(rest_, 2, swapped_)} * 4;
    if (size == 0 && rest_.size() >= 8) size = std::size_t{read32(rest_, 4, swapped_)} * 4;  // BIG-REQUESTS
  } else if (rest_.size() >= 32) {
    size = 32;
    const std::uint8_t type = rest_[0] & 0x7f;
    if (type == REPLY || type == GENERIC_EVENT) size += std::size_t{read32(rest_, 4, swapped_)} * 4;
  }
  if (size == 0 || size > rest_.size()) {
    rest_ = {};
    return {};
  }
  const auto element = rest_.first(size);
  rest_ = rest_.subspan(size);
  return element;
}

void RequestMatcher::on_request(const FakeKeyRequest& request) {
  if (pending_.size() == MAX_PENDING) pending_.pop_front();
  pending_.push_back(request);
}

std::optional<std::uint32_t> RequestMatcher::on_device_key(const DeviceKey& key) {
  const auto match = std::find_if(pending_.begin(), pending_.end(), [&](const FakeKeyRequest& request) {
    return request.type == key.type && request.keycode == key.keycode;
  });
  if (match == pending_.end()) return std::nullopt;  // a real key
  const std::uint32_t client = match->client;
  pending_.erase(pending_.begin(), std::next(match));
  return client;
}

}  // namespace imlovar::platform::x11
