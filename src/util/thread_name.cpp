#include "util/thread_name.hpp"

#include <pthread.h>

#include <string>

namespace imlovar::util {

void set_thread_name(std::string_view name) {
  const std::string text(name.substr(0, 15));
#ifdef __APPLE__
  pthread_setname_np(text.c_str());  // names only the calling thread
#else
  pthread_setname_np(pthread_self(), text.c_str());
#endif
}

}  // namespace imlovar::util
