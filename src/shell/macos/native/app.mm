// The application's AppKit calls: NSApplication as a regular application, its delegate, the main
// queue, signals through dispatch sources, the other instances and their re-open requests. Thin:
// every decision is in application.cpp.
#include "shell/macos/native/app.hpp"

#import <AppKit/AppKit.h>
#include <dispatch/dispatch.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <vector>

namespace native = imlovar::shell::macos::native;

namespace {

native::AppEvents* app_events = nullptr;  // main thread only

std::function<void()>& termination_handler() {
  static std::function<void()> handler;
  return handler;
}

NSString* ns_string(const std::string& text) {
  return [NSString stringWithUTF8String:text.c_str()];
}

// The distributed notification a later instance posts: "<bundle id>.reopen".
NSString* reopen_name(const std::string& bundle_id) { return ns_string(bundle_id + ".reopen"); }

}  // namespace

@interface ImlovarAppDelegate : NSObject <NSApplicationDelegate>
- (void)reopenRequested:(NSNotification*)notification;
@end

@implementation ImlovarAppDelegate

- (void)applicationDidFinishLaunching:(NSNotification*)notification {
  if (app_events != nullptr) app_events->launched();
}

// A click on the application in the Finder, or launching it again: the panel shows. Nothing of
// AppKit's own handling (there is no window to un-minimise).
- (BOOL)applicationShouldHandleReopen:(NSApplication*)sender hasVisibleWindows:(BOOL)flag {
  if (app_events != nullptr) app_events->reopened();
  return NO;
}

- (void)applicationWillTerminate:(NSNotification*)notification {
  if (app_events != nullptr) app_events->terminating();
}

- (void)reopenRequested:(NSNotification*)notification {
  if (app_events != nullptr) app_events->reopened();
}

@end

namespace {

// NSApplication only holds its delegate weakly.
ImlovarAppDelegate* app_delegate() {
  static ImlovarAppDelegate* delegate = [ImlovarAppDelegate new];
  return delegate;
}

}  // namespace

namespace imlovar::shell::macos::native {

bool attach_app(AppEvents* events) {
  @autoreleasepool {
    NSApplication* application = [NSApplication sharedApplication];
    if (application == nil) return false;
    app_events = events;
    if (events != nullptr) {
      application.delegate = app_delegate();
      // An ordinary application with a Dock icon beside its menu-bar item. The bundle starts as
      // an agent (LSUIElement), so that nothing shows before the application is ready; this
      // turns it into a regular one (a click on the Dock icon re-opens the panel).
      [application setActivationPolicy:NSApplicationActivationPolicyRegular];
    }
    return true;
  }
}

void run_app() {
  @autoreleasepool {
    [NSApp run];
  }
}

// -stop: takes effect after the next event; an event of our own makes sure there is one, also
// when the loop has not started yet (a setup hook that fails).
void stop_app() {
  @autoreleasepool {
    [NSApp stop:nil];
    NSEvent* wake = [NSEvent otherEventWithType:NSEventTypeApplicationDefined
                                       location:NSZeroPoint
                                  modifierFlags:0
                                      timestamp:0
                                   windowNumber:0
                                        context:nil
                                        subtype:0
                                          data1:0
                                          data2:0];
    [NSApp postEvent:wake atStart:YES];
  }
}

void activate_app() {
  if (@available(macOS 14.0, *)) {
    [NSApp activate];
  } else {
    [NSApp activateIgnoringOtherApps:YES];
  }
}

void post_to_main(std::function<void()> task) {
  dispatch_async_f(dispatch_get_main_queue(), new std::function<void()>(std::move(task)),
                   [](void* context) {
                     const std::unique_ptr<std::function<void()>> owned(
                         static_cast<std::function<void()>*>(context));
                     @autoreleasepool {
                       (*owned)();
                     }
                   });
}

void on_termination_signals(std::function<void()> handler) {
  termination_handler() = std::move(handler);
  static std::vector<dispatch_source_t> sources;
  if (!sources.empty()) return;
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    // Ignored by the process, so that only the source sees it.
    std::signal(signal_number, SIG_IGN);
    dispatch_source_t source =
        dispatch_source_create(DISPATCH_SOURCE_TYPE_SIGNAL, static_cast<uintptr_t>(signal_number),
                               0, dispatch_get_main_queue());
    dispatch_source_set_event_handler_f(source, [](void*) {
      if (const auto& run = termination_handler()) run();
    });
    dispatch_resume(source);
    sources.push_back(source);
  }
}

std::vector<RunningInstance> running_instances(const std::string& bundle_id) {
  std::vector<RunningInstance> instances;
  @autoreleasepool {
    NSString* identifier = ns_string(bundle_id);
    if (identifier == nil) return instances;
    for (NSRunningApplication* application in
         [NSRunningApplication runningApplicationsWithBundleIdentifier:identifier]) {
      RunningInstance instance{.pid = application.processIdentifier};
      if (NSDate* launched = application.launchDate) {
        instance.launched_at = launched.timeIntervalSince1970;
      }
      instances.push_back(instance);
    }
  }
  return instances;
}

int own_pid() { return static_cast<int>(getpid()); }

// Delivered at once, also to an instance that is not the active application (AppKit suspends
// distributed notifications for inactive ones otherwise).
void request_reopen(const std::string& bundle_id) {
  @autoreleasepool {
    [NSDistributedNotificationCenter.defaultCenter postNotificationName:reopen_name(bundle_id)
                                                                 object:nil
                                                               userInfo:nil
                                                     deliverImmediately:YES];
  }
}

void listen_for_reopen(const std::string& bundle_id) {
  @autoreleasepool {
    [NSDistributedNotificationCenter.defaultCenter
               addObserver:app_delegate()
                  selector:@selector(reopenRequested:)
                      name:reopen_name(bundle_id)
                    object:nil
        suspensionBehavior:NSNotificationSuspensionBehaviorDeliverImmediately];
  }
}

// The first screen is the one with the menu bar.
std::optional<Rect> main_screen_visible_frame() {
  @autoreleasepool {
    NSScreen* screen = NSScreen.screens.firstObject;
    if (screen == nil) return std::nullopt;
    const NSRect frame = screen.visibleFrame;
    return Rect{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height};
  }
}

}  // namespace imlovar::shell::macos::native
