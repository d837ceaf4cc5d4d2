// Every test starts from a fresh simulated system and ends with every Core Foundation object it
// made released again.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "sim/simulator.hpp"

namespace imlovar::platform::macos {

class StandinTest : public ::testing::Test {
 protected:
  StandinTest() {
    standin::reset();
    objects_before_ = standin::live_objects();
  }
  // Runs after the test's own members (threads joined, batches gone) are destroyed.
  ~StandinTest() override {
    EXPECT_EQ(standin::live_objects(), objects_before_) << "Core Foundation objects left over";
  }

 private:
  std::size_t objects_before_ = 0;
};

}  // namespace imlovar::platform::macos
