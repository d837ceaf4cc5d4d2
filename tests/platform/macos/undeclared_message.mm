// Fixture: sends a message no stand-in class declares; under ARC that is an error, so the
// Objective-C++ check must reject this file.
#import <AppKit/AppKit.h>

void send_undeclared_message() { [NSWorkspace.sharedWorkspace launchApplication:nil]; }
