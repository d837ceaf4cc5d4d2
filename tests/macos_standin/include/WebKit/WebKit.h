// Stand-in for <WebKit/WebKit.h>: the WKWebView classes and protocols Imlovar's panel uses (the
// web view and its configuration, the URL scheme handler, user scripts, script message handlers
// with and without a reply, frames and their security origins, content worlds, the navigation
// policy), declared from Apple's public documentation for the syntax check on Linux. Not Apple's
// header; nothing here is copied.
#pragma once

#include <AppKit/AppKit.h>

#ifdef __OBJC__

#pragma clang assume_nonnull begin

@class WKWebView;

@interface WKSecurityOrigin : NSObject
@property(readonly, copy) NSString* protocol;
@property(readonly, copy) NSString* host;
@property(readonly) NSInteger port;
@end

@interface WKFrameInfo : NSObject
@property(readonly, getter=isMainFrame) BOOL mainFrame;
@property(readonly, copy) NSURLRequest* request;
@property(readonly) WKSecurityOrigin* securityOrigin;
@end

@interface WKContentWorld : NSObject
@property(class, readonly) WKContentWorld* pageWorld;
@end

@interface WKScriptMessage : NSObject
@property(readonly, copy) id body;
@property(readonly) WKFrameInfo* frameInfo;
@property(readonly, copy) NSString* name;
@end

@interface WKNavigation : NSObject
@end

@interface WKNavigationAction : NSObject
@property(nullable, readonly, copy) WKFrameInfo* targetFrame;
@property(readonly, copy) NSURLRequest* request;
@end

typedef enum WKNavigationActionPolicy : NSInteger {
  WKNavigationActionPolicyCancel = 0,
  WKNavigationActionPolicyAllow = 1,
} WKNavigationActionPolicy;

@protocol WKNavigationDelegate <NSObject>
@optional
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)navigationAction
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decisionHandler;
@end

@protocol WKURLSchemeTask <NSObject>
@property(readonly, copy) NSURLRequest* request;
- (void)didReceiveResponse:(NSURLResponse*)response;
- (void)didReceiveData:(NSData*)data;
- (void)didFinish;
@end

@protocol WKURLSchemeHandler <NSObject>
- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask;
- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask;
@end

@class WKUserContentController;

@protocol WKScriptMessageHandler <NSObject>
- (void)userContentController:(WKUserContentController*)userContentController
      didReceiveScriptMessage:(WKScriptMessage*)message;
@end

@protocol WKScriptMessageHandlerWithReply <NSObject>
- (void)userContentController:(WKUserContentController*)userContentController
      didReceiveScriptMessage:(WKScriptMessage*)message
                 replyHandler:
                     (void (^)(id _Nullable reply, NSString* _Nullable errorMessage))replyHandler;
@end

typedef enum WKUserScriptInjectionTime : NSInteger {
  WKUserScriptInjectionTimeAtDocumentStart = 0,
  WKUserScriptInjectionTimeAtDocumentEnd = 1,
} WKUserScriptInjectionTime;

@interface WKUserScript : NSObject
- (instancetype)initWithSource:(NSString*)source
                 injectionTime:(WKUserScriptInjectionTime)injectionTime
              forMainFrameOnly:(BOOL)forMainFrameOnly;
@end

@interface WKUserContentController : NSObject
- (void)addUserScript:(WKUserScript*)userScript;
- (void)addScriptMessageHandler:(id<WKScriptMessageHandler>)scriptMessageHandler
                           name:(NSString*)name;
- (void)addScriptMessageHandlerWithReply:
            (id<WKScriptMessageHandlerWithReply>)scriptMessageHandlerWithReply
                            contentWorld:(WKContentWorld*)contentWorld
                                    name:(NSString*)name;
- (void)removeAllScriptMessageHandlers;
@end

@interface WKWebViewConfiguration : NSObject
@property(strong) WKUserContentController* userContentController;
- (void)setURLSchemeHandler:(nullable id<WKURLSchemeHandler>)urlSchemeHandler
               forURLScheme:(NSString*)urlScheme;
@end

@interface WKWebView : NSView
- (instancetype)initWithFrame:(NSRect)frame configuration:(WKWebViewConfiguration*)configuration;
@property(readonly, copy) WKWebViewConfiguration* configuration;
@property(nullable, weak) id<WKNavigationDelegate> navigationDelegate;
@property(nullable, readonly, copy) NSURL* URL;
- (nullable WKNavigation*)loadRequest:(NSURLRequest*)request;
- (void)callAsyncJavaScript:(NSString*)functionBody
                  arguments:(nullable NSDictionary<NSString*, id>*)arguments
                    inFrame:(nullable WKFrameInfo*)frame
             inContentWorld:(WKContentWorld*)contentWorld
          completionHandler:
              (void (^_Nullable)(id _Nullable result, NSError* _Nullable error))completionHandler;
@end

#pragma clang assume_nonnull end

#endif  // __OBJC__
