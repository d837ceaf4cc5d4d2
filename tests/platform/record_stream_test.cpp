// Reading recorded requests and device events, and telling our own events from others'.
#include <array>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/x11/key_codes.hpp"
#include "platform/x11/record_stream.hpp"

namespace imlovar::platform::x11 {
namespace {

constexpr std::uint8_t XTEST = 132;

std::vector<std::uint8_t> fake_input(std::uint8_t type, std::uint8_t keycode) {
  std::vector<std::uint8_t> request(36, 0);
  request[0] = XTEST;
  request[1] = XTEST_FAKE_INPUT;
  request[2] = 9;
  request[4] = type;
  request[5] = keycode;
  return request;
}

std::vector<std::uint8_t> device_event(std::uint8_t type, std::uint8_t keycode, std::uint16_t state) {
  std::vector<std::uint8_t> event(32, 0);
  event[0] = type;
  event[1] = keycode;
  std::memcpy(&event[28], &state, 2);
  return event;
}

TEST(ParseRecorded, ReadsXtestKeyRequestsWithTheirClient) {
  const auto item = parse_recorded(true, 0x400000, fake_input(KEY_PRESS, 22), false, XTEST);
  const auto* request = std::get_if<FakeKeyRequest>(&item);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->client, 0x400000u);
  EXPECT_EQ(request->type, KEY_PRESS);
  EXPECT_EQ(request->keycode, 22);
}

TEST(ParseRecorded, IgnoresPointerRequestsOtherExtensionsAndShortData) {
  auto motion = fake_input(6, 0);
  EXPECT_TRUE(std::holds_alternative<Ignored>(parse_recorded(true, 1, motion, false, XTEST)));
  auto other = fake_input(KEY_PRESS, 22);
  other[0] = 140;
  EXPECT_TRUE(std::holds_alternative<Ignored>(parse_recorded(true, 1, other, false, XTEST)));
  const auto whole = fake_input(KEY_PRESS, 22);
  const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + 5);
  EXPECT_TRUE(std::holds_alternative<Ignored>(parse_recorded(true, 1, cut, false, XTEST)));
  const std::vector<std::uint8_t> short_event(20, KEY_PRESS);
  EXPECT_TRUE(std::holds_alternative<Ignored>(parse_recorded(false, 0, short_event, false, XTEST)));
}

TEST(ParseRecorded, ReadsKeymapChangesInEitherByteOrder) {
  std::vector<std::uint8_t> request = {CHANGE_KEYBOARD_MAPPING, 1, 4, 0, 200, 2, 0, 0};
  const std::array<std::uint32_t, 2> keysyms = {0x1ba, 0x1aa};
  for (const bool swapped : {false, true}) {
    std::vector<std::uint8_t> data = request;
    for (std::uint32_t keysym : keysyms) {
      if (swapped) keysym = __builtin_bswap32(keysym);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(&keysym);
      data.insert(data.end(), bytes, bytes + 4);
    }
    const auto item = parse_recorded(true, 1, data, swapped, XTEST);
    const auto* change = std::get_if<KeymapChange>(&item);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->first_keycode, 200);
    EXPECT_EQ(change->keycode_count, 1);
    EXPECT_EQ(change->keysyms_per_keycode, 2);
    EXPECT_EQ(change->keysyms, std::vector<std::uint32_t>(keysyms.begin(), keysyms.end()));
  }
  request[1] = 3;  // claims more keysyms than it carries
  EXPECT_TRUE(std::holds_alternative<Ignored>(parse_recorded(true, 1, request, false, XTEST)));
}

TEST(ParseRecorded, ReadsDeviceKeyEventsWithState) {
  const auto item = parse_recorded(false, 0, device_event(KEY_PRESS | 0x80, 38, 0x2001), false, XTEST);
  const auto* key = std::get_if<DeviceKey>(&item);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->type, KEY_PRESS);
  EXPECT_EQ(key->keycode, 38);
  EXPECT_EQ(key->state, 0x2001);
}

TEST(ParseRecorded, ReadsNumberedNoOperationsAsMarkersInEitherByteOrder) {
  for (const bool swapped : {false, true}) {
    const std::uint32_t number = 0x01020304;
    const std::uint32_t wire = swapped ? __builtin_bswap32(number) : number;
    std::vector<std::uint8_t> request = {NO_OPERATION, 0, 2, 0, 0, 0, 0, 0};
    std::memcpy(&request[4], &wire, 4);
    const auto item = parse_recorded(true, 0x600000, request, swapped, XTEST);
    const auto* marker = std::get_if<Marker>(&item);
    ASSERT_TRUE(marker) << swapped;
    EXPECT_EQ(marker->client, 0x600000u);
    EXPECT_EQ(marker->number, number);
  }
  const std::vector<std::uint8_t> plain = {NO_OPERATION, 0, 1, 0};  // Xlib's XNoOp carries nothing
  EXPECT_TRUE(std::holds_alternative<Ignored>(parse_recorded(true, 1, plain, false, XTEST)));
}

std::vector<std::span<const std::uint8_t>> split(bool from_client, const std::vector<std::uint8_t>& data,
                                                bool swapped = false) {
  std::vector<std::span<const std::uint8_t>> out;
  RecordedElements elements(from_client, data, swapped);
  for (auto element = elements.next(); !element.empty(); element = elements.next()) out.push_back(element);
  return out;
}

template <typename... Parts>
std::vector<std::uint8_t> concat(const Parts&... parts) {
  std::vector<std::uint8_t> out;
  (out.insert(out.end(), parts.begin(), parts.end()), ...);
  return out;
}

TEST(RecordedElements, SplitsRequestsByTheirLengthInEitherByteOrder) {
  const auto press = fake_input(KEY_PRESS, 22);
  const std::vector<std::uint8_t> marker = {NO_OPERATION, 0, 2, 0, 7, 0, 0, 0};
  const auto requests = split(true, concat(press, marker, press));
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].size(), 36u);
  EXPECT_EQ(requests[1].size(), 8u);
  EXPECT_EQ(requests[1][4], 7);
  EXPECT_EQ(requests[2].data(), requests[1].data() + 8);
  const std::vector<std::uint8_t> swapped_marker = {NO_OPERATION, 0, 0, 2, 0, 0, 0, 7};
  EXPECT_EQ(split(true, concat(swapped_marker, swapped_marker), true).size(), 2u);
}

TEST(RecordedElements, ReadsTheLengthOfABigRequest) {
  std::vector<std::uint8_t> big = {NO_OPERATION, 0, 0, 0, 3, 0, 0, 0, 9, 9, 9, 9};
  const auto requests = split(true, concat(big, fake_input(KEY_RELEASE, 30)));
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].size(), 12u);
  EXPECT_EQ(requests[1][4], KEY_RELEASE);
}

TEST(RecordedElements, SplitsEventsIntoThirtyTwoBytes) {
  const auto events = split(false, concat(device_event(KEY_PRESS, 38, 0), device_event(KEY_RELEASE, 38, 1)));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1][0], KEY_RELEASE);
}

// A length of zero or past the end would loop forever or read past the reply.
TEST(RecordedElements, StopsAtAnElementThatDoesNotFit) {
  auto press = fake_input(KEY_PRESS, 22);
  auto overlong = press;
  overlong[2] = 10;
  EXPECT_EQ(split(true, concat(press, overlong)).size(), 1u);
  const std::vector<std::uint8_t> empty_length(8, 0);
  EXPECT_TRUE(split(true, concat(empty_length, press)).empty());
  EXPECT_EQ(split(false, concat(device_event(KEY_PRESS, 38, 0), std::vector<std::uint8_t>(20, 2))).size(), 1u);
}

TEST(OwnEventMatcher, MarksEventsCausedByOurRequestsOnly) {
  constexpr std::uint32_t OURS = 0x600000, THEIRS = 0x400000;
  OwnEventMatcher matcher(OURS);
  EXPECT_FALSE(matcher.on_device_key({KEY_PRESS, 38, 0}));  // a real key: no request before it
  matcher.on_request({OURS, KEY_PRESS, 22});
  EXPECT_TRUE(matcher.on_device_key({KEY_PRESS, 22, 0}));
  matcher.on_request({THEIRS, KEY_PRESS, 22});
  EXPECT_FALSE(matcher.on_device_key({KEY_PRESS, 22, 0}));
  matcher.on_request({OURS, KEY_RELEASE, 22});
  EXPECT_TRUE(matcher.on_device_key({KEY_RELEASE, 22, 0}));
  EXPECT_FALSE(matcher.on_device_key({KEY_RELEASE, 22, 0}));  // nothing left to match
}

TEST(OwnEventMatcher, PassesOverRequestsThatCausedNoEvent) {
  constexpr std::uint32_t OURS = 0x600000, THEIRS = 0x400000;
  OwnEventMatcher matcher(OURS);
  matcher.on_request({OURS, KEY_RELEASE, 50});  // releasing a key that is not down: no event
  matcher.on_request({THEIRS, KEY_PRESS, 38});
  EXPECT_FALSE(matcher.on_device_key({KEY_PRESS, 38, 0}));
  matcher.on_request({OURS, KEY_PRESS, 38});
  EXPECT_TRUE(matcher.on_device_key({KEY_PRESS, 38, 0}));
}

TEST(KeyCodes, MapsKeysymsOntoTheClassifiersNumbersAndBack) {
  struct Case {
    xkb_keysym_t keysym;
    std::int64_t code;
  };
  const std::vector<Case> cases = {
      {XKB_KEY_BackSpace, 51}, {XKB_KEY_Return, 36}, {XKB_KEY_Tab, 48},    {XKB_KEY_Escape, 53},
      {XKB_KEY_KP_Enter, 76},  {XKB_KEY_Home, 115},  {XKB_KEY_Prior, 116}, {XKB_KEY_Delete, 117},
      {XKB_KEY_F4, 118},       {XKB_KEY_End, 119},   {XKB_KEY_F2, 120},    {XKB_KEY_Next, 121},
      {XKB_KEY_Left, 123},     {XKB_KEY_Right, 124}, {XKB_KEY_Down, 125},  {XKB_KEY_Up, 126},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(classifier_key_code(c.keysym), c.code) << c.keysym;
    EXPECT_EQ(keysym_for_classifier_key(c.code), c.keysym) << c.code;
  }
  for (const xkb_keysym_t other : {XKB_KEY_a, XKB_KEY_space, XKB_KEY_backslash, XKB_KEY_F1, XKB_KEY_Shift_L}) {
    EXPECT_EQ(classifier_key_code(other), 0) << other;
  }
  EXPECT_EQ(keysym_for_classifier_key(0), XKB_KEY_NoSymbol);
  for (const xkb_keysym_t modifier : {XKB_KEY_Shift_L, XKB_KEY_Control_R, XKB_KEY_Alt_L, XKB_KEY_Super_L,
                                      XKB_KEY_ISO_Level3_Shift, XKB_KEY_ISO_Next_Group, XKB_KEY_Caps_Lock}) {
    EXPECT_TRUE(is_modifier_keysym(modifier)) << modifier;
  }
  for (const xkb_keysym_t other : {XKB_KEY_a, XKB_KEY_exclam, XKB_KEY_BackSpace, XKB_KEY_F12, XKB_KEY_Menu}) {
    EXPECT_FALSE(is_modifier_keysym(other)) << other;
  }
  EXPECT_EQ(keysym_for_classifier_key(7), XKB_KEY_NoSymbol);
}

}  // namespace
}  // namespace imlovar::platform::x11
