#include "platform/ibus/ibus_thread.hpp"

#include <utility>

#include "util/thread_name.hpp"

// GLib's main-context lock hands each task over to the IBus thread. GLib is not built with
// ThreadSanitizer, which cannot see that lock: the hand-over is told to it here.
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define IMLOVAR_HANDED_OVER(object) __tsan_release(object)
#define IMLOVAR_TAKEN_OVER(object) __tsan_acquire(object)
#else
#define IMLOVAR_HANDED_OVER(object) static_cast<void>(object)
#define IMLOVAR_TAKEN_OVER(object) static_cast<void>(object)
#endif

namespace imlovar::platform::ibus {
// One queued task. A source destroyed without having run (the thread stopped first) runs the
// task's `dropped` part from the task's destructor.
struct IbusThread::Task {
  IbusThread* thread;
  std::function<void()> run;
  std::function<void()> dropped;
  bool ran = false;

  ~Task() {
    if (!ran && dropped) dropped();
  }
};

void IbusThread::delete_task(gpointer data) {
  IMLOVAR_TAKEN_OVER(data);
  delete static_cast<Task*>(data);
}

gboolean IbusThread::run_task(gpointer data) {
  IMLOVAR_TAKEN_OVER(data);
  auto* task = static_cast<Task*>(data);
  {
    const std::lock_guard lock(task->thread->mutex_);
    task->thread->queued_.erase(g_main_current_source());
  }
  task->ran = true;
  task->run();
  return G_SOURCE_REMOVE;
}

IbusThread::IbusThread(std::function<void()> setup, std::function<void()> teardown) {
  thread_ = std::thread(
      [this, setup = std::move(setup), teardown = std::move(teardown)] { run(setup, teardown); });
}

IbusThread::~IbusThread() { stop(); }

void IbusThread::run(const std::function<void()>& setup, const std::function<void()>& teardown) {
  util::set_thread_name("imlovar-ibus");
  g_main_context_push_thread_default(context_.get());
  if (setup) setup();
  while (!stopping_.load()) g_main_context_iteration(context_.get(), TRUE);
  if (teardown) teardown();
  g_main_context_pop_thread_default(context_.get());
}

bool IbusThread::post(std::function<void()> task, std::function<void()> dropped) {
  const std::lock_guard lock(mutex_);
  if (!accepting_) return false;
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  auto* data = new Task{this, std::move(task), std::move(dropped)};
  IMLOVAR_HANDED_OVER(data);
  g_source_set_callback(source, run_task, data, delete_task);
  queued_.insert(source);
  // Attaching wakes the context; never g_main_context_invoke, which would run the task right
  // here whenever this thread could take the context.
  g_source_attach(source, context_.get());
  g_source_unref(source);  // the context holds it until it has run or is destroyed
  return true;
}

void IbusThread::stop() {
  {
    const std::lock_guard lock(mutex_);
    accepting_ = false;
  }
  stopping_.store(true);
  g_main_context_wakeup(context_.get());
  if (thread_.joinable()) thread_.join();
  // Whatever is still queued is dropped now, not whenever the last holder of the context (GDBus
  // keeps references to it) lets go.
  std::unordered_set<GSource*> queued;
  {
    const std::lock_guard lock(mutex_);
    queued.swap(queued_);
  }
  for (GSource* source : queued) g_source_destroy(source);
}

}  // namespace imlovar::platform::ibus
