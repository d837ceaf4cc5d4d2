// Reading of the recorded protocol stream: which parts matter to the keyboard source, and which
// device key events were caused by this process's own XTEST requests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace imlovar::platform::x11 {

inline constexpr std::uint8_t KEY_PRESS = 2;
inline constexpr std::uint8_t KEY_RELEASE = 3;
inline constexpr std::uint8_t XTEST_FAKE_INPUT = 2;
inline constexpr std::uint8_t CHANGE_KEYBOARD_MAPPING = 100;
inline constexpr std::uint8_t NO_OPERATION = 127;

// A client asked XTEST for a synthetic key event.
struct FakeKeyRequest {
  std::uint32_t client = 0;  // the requesting client's resource-id base
  std::uint8_t type = 0;     // KEY_PRESS or KEY_RELEASE
  std::uint8_t keycode = 0;
};

// A client replaced the core keysyms of a range of keycodes.
struct KeymapChange {
  std::uint8_t first_keycode = 0;
  std::uint8_t keycode_count = 0;
  std::uint8_t keysyms_per_keycode = 0;
  std::vector<std::uint32_t> keysyms;  // keycode_count * keysyms_per_keycode entries
};

// A key event of the keyboard device, as the server processed it.
struct DeviceKey {
  std::uint8_t type = 0;  // KEY_PRESS or KEY_RELEASE
  std::uint8_t keycode = 0;
  std::uint16_t state = 0;  // core state before the event: modifiers and group (bits 13-14)
};

// A core NoOperation request carrying a number: the poster's marker in the recorded stream.
struct Marker {
  std::uint32_t client = 0;
  std::uint32_t number = 0;
};

struct Ignored {};

using RecordedItem = std::variant<Ignored, FakeKeyRequest, KeymapChange, DeviceKey, Marker>;

// Splits the data of one RECORD reply into its protocol elements: the server puts several
// elements of one client and category into a reply. Requests carry their length (BIG-REQUESTS
// too); events are 32 bytes unless they say otherwise. A truncated element ends the reply.
class RecordedElements {
 public:
  RecordedElements(bool from_client, std::span<const std::uint8_t> data, bool swapped)
      : from_client_(from_client), rest_(data), swapped_(swapped) {}
  // The next element, or an empty span at the end.
  std::span<const std::uint8_t> next();

 private:
  bool from_client_;
  std::span<const std::uint8_t> rest_;
  bool swapped_;
};

// One recorded protocol element. `from_client` is true for a request (the XRecord category
// "from client"), false for a device event. `swapped` says the client's byte order differs.
RecordedItem parse_recorded(bool from_client, std::uint32_t client, std::span<const std::uint8_t> data,
                            bool swapped, std::uint8_t xtest_opcode);

// Matches each device key event with the XTEST request that caused it. The server handles the
// request and then, before the next request, the event it queued; a request whose event is not
// in the stream (a release, when only presses are recorded, or a release of a key that is not
// down) is passed over.
class RequestMatcher {
 public:
  void on_request(const FakeKeyRequest& request);
  // The client whose request caused the event; absent for a real key.
  std::optional<std::uint32_t> on_device_key(const DeviceKey& key);

 private:
  static constexpr std::size_t MAX_PENDING = 256;
  std::deque<FakeKeyRequest> pending_;
};

// Tells this process's own events (sent on the connection with resource base `own_client`).
class OwnEventMatcher {
 public:
  explicit OwnEventMatcher(std::uint32_t own_client) : own_client_(own_client) {}

  void on_request(const FakeKeyRequest& request) { requests_.on_request(request); }
  // True when the event came from one of this process's requests.
  bool on_device_key(const DeviceKey& key) { return requests_.on_device_key(key) == own_client_; }

 private:
  std::uint32_t own_client_;
  RequestMatcher requests_;
};

}  // namespace imlovar::platform::x11
