// Simulated Core Foundation strings and arrays, as far as the user's preferred languages need
// them: CFLocaleCopyPreferredLanguages answers the list a test set, as a new array of new strings.
#include <CoreFoundation/CoreFoundation.h>

#include <cstring>
#include <utility>

#include "sim/world.hpp"

namespace imlovar::standin::detail {

void Array::unlink(Graveyard& dead) {
  for (Object* value : values) release(value, dead);
  values.clear();
}

namespace {

// UTF-16 code units of well-formed UTF-8: one per sequence, two for one of four bytes.
CFIndex utf16_length(const std::string& utf8) {
  CFIndex units = 0;
  for (unsigned char byte : utf8) {
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace
}  // namespace imlovar::standin::detail

using namespace imlovar::standin::detail;

extern "C" {

CFIndex CFArrayGetCount(CFArrayRef theArray) {
  const std::lock_guard lock(world().mutex);
  return static_cast<CFIndex>(as<Array>(theArray, "CFArrayGetCount")->values.size());
}

const void* CFArrayGetValueAtIndex(CFArrayRef theArray, CFIndex idx) {
  const std::lock_guard lock(world().mutex);
  const auto* array = as<Array>(theArray, "CFArrayGetValueAtIndex");
  if (idx < 0 || static_cast<std::size_t>(idx) >= array->values.size()) {
    fail("CFArrayGetValueAtIndex", "an index outside the array");
  }
  return array->values[static_cast<std::size_t>(idx)];
}

CFIndex CFStringGetLength(CFStringRef theString) {
  const std::lock_guard lock(world().mutex);
  return utf16_length(as<String>(theString, "CFStringGetLength")->utf8);
}

Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize,
                           CFStringEncoding encoding) {
  const std::lock_guard lock(world().mutex);
  const auto* string = as<String>(theString, "CFStringGetCString");
  if (encoding != kCFStringEncodingUTF8) fail("CFStringGetCString", "an encoding other than UTF-8");
  if (buffer == nullptr || bufferSize < 0) fail("CFStringGetCString", "no buffer");
  if (static_cast<std::size_t>(bufferSize) < string->utf8.size() + 1) return 0;
  std::memcpy(buffer, string->utf8.c_str(), string->utf8.size() + 1);
  return 1;
}

CFArrayRef CFLocaleCopyPreferredLanguages(void) {
  const std::lock_guard lock(world().mutex);
  auto* array = create<Array>();
  for (const std::string& tag : world().preferred_languages) {
    auto* string = create<String>();
    string->utf8 = tag;
    array->values.push_back(string);  // the array holds the one reference made here
  }
  return ref_of<CFArrayRef>(array);
}

}  // extern "C"

namespace imlovar::standin {

void set_preferred_languages(std::vector<std::string> languages) {
  const std::lock_guard lock(world().mutex);
  world().preferred_languages = std::move(languages);
}

}  // namespace imlovar::standin
