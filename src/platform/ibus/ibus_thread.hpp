// The thread the IBus connection lives on ("imlovar-ibus"). It iterates a GLib main context of
// its own, pushed as the thread-default, so the bus, the factory and the engines made on it are
// served there, whatever the GTK main thread is busy with: every key of the desktop waits for
// our engine's answer.
#pragma once

#include <glib.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "util/gobject.hpp"

namespace imlovar::platform::ibus {

class IbusThread {
 public:
  // `setup` runs first on the new thread and `teardown` last, both with the context pushed.
  IbusThread(std::function<void()> setup, std::function<void()> teardown);
  IbusThread(const IbusThread&) = delete;
  IbusThread& operator=(const IbusThread&) = delete;
  ~IbusThread();  // stop()

  // Any thread: runs `task` on the thread soon, after the work already queued there. When the
  // task cannot run after all (the thread stopped first), `dropped` runs instead, on whichever
  // thread gives it up. False when the thread no longer takes work; neither then runs.
  bool post(std::function<void()> task, std::function<void()> dropped = {});

  // Ends the loop after the callback in progress, runs `teardown` and joins. Tasks still queued
  // are dropped. Not from the thread itself.
  void stop();

 private:
  void run(const std::function<void()>& setup, const std::function<void()>& teardown);
  static gboolean run_task(gpointer data);
  static void delete_task(gpointer data);

  struct Task;

  util::GMainContextPtr context_{g_main_context_new()};
  std::mutex mutex_;                     // guards accepting_
  bool accepting_ = true;                // work is still taken
  std::unordered_set<GSource*> queued_;  // guarded by mutex_: attached, not yet run
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace imlovar::platform::ibus
