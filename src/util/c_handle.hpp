// Owners for C handles: a unique_ptr whose deleter is the C library's release function, and a
// file descriptor that closes itself.
#pragma once

#include <unistd.h>

#include <memory>
#include <utility>

namespace imlovar::util {

template <auto Release>
struct CallRelease {
  template <class T>
  void operator()(T* handle) const {
    Release(handle);
  }
};

// `UniqueCPtr<xkb_keymap, xkb_keymap_unref>` owns one reference and releases it once.
template <class T, auto Release>
using UniqueCPtr = std::unique_ptr<T, CallRelease<Release>>;

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(std::exchange(other.fd_, -1));
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

}  // namespace imlovar::util
