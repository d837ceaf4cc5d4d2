// The panel's AppKit and WebKit calls: a borderless floating NSPanel holding a WKWebView, the
// page's URL scheme handler, the bridge script, the script message handlers and the navigation
// policy. Thin: what is served, allowed and answered is decided by the C++ side (window.cpp).
#include "shell/macos/native/panel.hpp"

#import <AppKit/AppKit.h>
#import <WebKit/WebKit.h>

namespace native = imlovar::shell::macos::native;

namespace {

// Nil for text that is not UTF-8.
NSString* ns_string(std::string_view text) {
  return [[NSString alloc] initWithBytes:text.data()
                                  length:text.size()
                                encoding:NSUTF8StringEncoding];
}

std::string text_of(NSString* string) {
  const char* utf8 = string.UTF8String;
  return utf8 != nullptr ? std::string(utf8) : std::string();
}

}  // namespace

// A borderless window becomes the key window only when it says it can.
@interface ImlovarPanel : NSPanel
@end

@implementation ImlovarPanel
- (BOOL)canBecomeKeyWindow {
  return YES;
}
@end

// The panel's, the web view's and the page's delegate: hands everything to the C++ side, and
// nothing once that is gone.
@interface ImlovarPanelBridge : NSObject <NSWindowDelegate,
                                          WKNavigationDelegate,
                                          WKURLSchemeHandler,
                                          WKScriptMessageHandler,
                                          WKScriptMessageHandlerWithReply>
- (instancetype)initWithEvents:(native::PanelEvents*)events;
- (void)detach;
@end

@implementation ImlovarPanelBridge {
  native::PanelEvents* _events;
}

- (instancetype)initWithEvents:(native::PanelEvents*)events {
  self = [super init];
  if (self != nil) _events = events;
  return self;
}

- (void)detach {
  _events = nullptr;
}

- (void)windowDidBecomeKey:(NSNotification*)notification {
  if (_events != nullptr) _events->key_changed(true);
}

- (void)windowDidResignKey:(NSNotification*)notification {
  if (_events != nullptr) _events->key_changed(false);
}

- (void)windowWillClose:(NSNotification*)notification {
  if (_events != nullptr) _events->closing();
}

// A navigation without a target frame opens a new window.
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)action
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decisionHandler {
  const bool allowed =
      _events != nullptr && _events->allow_navigation(text_of(action.request.URL.absoluteString),
                                                      action.targetFrame == nil);
  decisionHandler(allowed ? WKNavigationActionPolicyAllow : WKNavigationActionPolicyCancel);
}

// Answered at once, from memory.
- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)task {
  NSURL* url = task.request.URL;
  const imlovar::shell::macos::SchemeResponse response =
      _events != nullptr && url != nil ? _events->serve(text_of(url.absoluteString))
                                       : imlovar::shell::macos::SchemeResponse{};
  NSMutableDictionary<NSString*, NSString*>* fields = [NSMutableDictionary dictionary];
  for (const auto& [name, value] : response.headers()) {
    NSString* field = ns_string(name);
    NSString* content = ns_string(value);
    if (field != nil && content != nil) fields[field] = content;
  }
  NSHTTPURLResponse* head = [[NSHTTPURLResponse alloc] initWithURL:url
                                                        statusCode:response.status
                                                       HTTPVersion:@"HTTP/1.1"
                                                      headerFields:fields];
  [task didReceiveResponse:head];
  [task didReceiveData:[NSData dataWithBytes:response.body.data() length:response.body.size()]];
  [task didFinish];
}

- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)task {
  // Every task is finished before its start returns: nothing is left to stop.
}

- (std::string)answer:(WKScriptMessage*)message oneWay:(bool)oneWay {
  if (_events == nullptr) return {};
  WKFrameInfo* frame = message.frameInfo;
  WKSecurityOrigin* origin = frame.securityOrigin;
  const native::MessageSender sender{
      .origin = {text_of(origin.protocol), text_of(origin.host), static_cast<int>(origin.port)},
      .main_frame = frame.isMainFrame == YES,
  };
  std::optional<std::string> body;
  if ([message.body isKindOfClass:[NSString class]]) body = text_of((NSString*)message.body);
  std::optional<std::string_view> text;
  if (body) text = *body;
  return _events->message(sender, text, oneWay);
}

- (void)userContentController:(WKUserContentController*)controller
      didReceiveScriptMessage:(WKScriptMessage*)message
                 replyHandler:
                     (void (^)(id _Nullable reply, NSString* _Nullable errorMessage))reply {
  reply(ns_string([self answer:message oneWay:false]), nil);
}

- (void)userContentController:(WKUserContentController*)controller
      didReceiveScriptMessage:(WKScriptMessage*)message {
  (void)[self answer:message oneWay:true];
}

@end

namespace imlovar::shell::macos::native {

struct Panel::Impl {
  ImlovarPanel* panel = nil;
  WKWebView* web_view = nil;
  ImlovarPanelBridge* bridge = nil;
};

Panel::Panel(const PanelSpec& spec, PanelEvents& events) : impl_(std::make_unique<Impl>()) {
  @autoreleasepool {
    Impl& p = *impl_;
    p.bridge = [[ImlovarPanelBridge alloc] initWithEvents:&events];

    WKWebViewConfiguration* configuration = [[WKWebViewConfiguration alloc] init];
    [configuration setURLSchemeHandler:p.bridge forURLScheme:ns_string(spec.scheme)];
    WKUserContentController* content = configuration.userContentController;
    [content
        addUserScript:[[WKUserScript alloc] initWithSource:ns_string(spec.bridge_script)
                                             injectionTime:WKUserScriptInjectionTimeAtDocumentStart
                                          forMainFrameOnly:YES]];
    [content addScriptMessageHandlerWithReply:p.bridge
                                 contentWorld:WKContentWorld.pageWorld
                                         name:ns_string(spec.message_handler)];
    [content addScriptMessageHandler:p.bridge name:ns_string(spec.one_way_handler)];

    const NSRect frame =
        NSMakeRect(spec.frame.x, spec.frame.y, spec.frame.width, spec.frame.height);
    NSWindowStyleMask style = NSWindowStyleMaskBorderless;
    if (spec.resizable) style |= NSWindowStyleMaskResizable;
    p.panel = [[ImlovarPanel alloc] initWithContentRect:frame
                                              styleMask:style
                                                backing:NSBackingStoreBuffered
                                                  defer:NO];
    p.panel.title = ns_string(spec.title);
    p.panel.releasedWhenClosed = NO;  // ours to release
    p.panel.hidesOnDeactivate = NO;   // it hides when it stops being the key window instead
    p.panel.level = spec.floating ? NSFloatingWindowLevel : NSNormalWindowLevel;
    p.panel.hasShadow = YES;
    p.panel.excludedFromWindowsMenu = YES;
    // Shown on the Space the user is on, never on all of them.
    p.panel.collectionBehavior = NSWindowCollectionBehaviorMoveToActiveSpace;
    p.panel.delegate = p.bridge;

    p.web_view =
        [[WKWebView alloc] initWithFrame:NSMakeRect(0, 0, spec.frame.width, spec.frame.height)
                           configuration:configuration];
    p.web_view.navigationDelegate = p.bridge;
    p.web_view.autoresizingMask = NSViewWidthSizable | NSViewHeightSizable;
    p.panel.contentView = p.web_view;

    NSURL* url = [NSURL URLWithString:ns_string(spec.page_url)];
    if (url != nil) [p.web_view loadRequest:[NSURLRequest requestWithURL:url]];
  }
}

// Goes without reporting anything: the C++ side is being destroyed.
Panel::~Panel() {
  @autoreleasepool {
    Impl& p = *impl_;
    [p.bridge detach];
    [p.web_view.configuration.userContentController removeAllScriptMessageHandlers];
    p.web_view.navigationDelegate = nil;
    p.panel.delegate = nil;
    [p.panel close];
  }
}

bool Panel::is_visible() const { return impl_->panel.isVisible == YES; }

bool Panel::is_key() const { return impl_->panel.isKeyWindow == YES; }

void Panel::show() { [impl_->panel orderFront:nil]; }

void Panel::hide() { [impl_->panel orderOut:nil]; }

void Panel::make_key() { [impl_->panel makeKeyAndOrderFront:nil]; }

void Panel::close() { [impl_->panel close]; }

std::string Panel::url() const {
  @autoreleasepool {
    return text_of(impl_->web_view.URL.absoluteString);
  }
}

// The function body is the same text for every event, so the page compiles it once; event and
// payload are its arguments, never part of the script.
void Panel::dispatch(std::string_view function_body, std::string_view event,
                     std::string_view payload) {
  @autoreleasepool {
    NSString* body = ns_string(function_body);
    NSString* name = ns_string(event);
    NSString* data = ns_string(payload);
    if (body == nil || name == nil || data == nil) return;
    [impl_->web_view callAsyncJavaScript:body
                               arguments:@{@"event" : name, @"payload" : data}
                                 inFrame:nil
                          inContentWorld:WKContentWorld.pageWorld
                       completionHandler:nil];
  }
}

}  // namespace imlovar::shell::macos::native
