// Holds one connection to the test's X server for the whole run: an X server resets (and drops
// its keyboard layout) whenever its last client goes, which would happen between tests.
#include <gtest/gtest.h>

#include "platform/x11/x11_handles.hpp"

namespace {

class XSession final : public ::testing::Environment {
 public:
  void SetUp() override { display_ = imlovar::platform::x11::open_display(); }
  void TearDown() override { display_.reset(); }

 private:
  imlovar::platform::x11::DisplayPtr display_;
};

const auto* const session = ::testing::AddGlobalTestEnvironment(new XSession);

}  // namespace
