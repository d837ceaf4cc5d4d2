// The menu-bar item's and its menu's AppKit calls: NSStatusItem with the default icon in its own
// colours, an NSMenu of plain and check items, and the clicks handed over as they come. Thin:
// what a click does is decided in status_click.cpp, what a menu item does in tray.cpp.
#include "shell/macos/native/status_item.hpp"

#import <AppKit/AppKit.h>

#include <cstring>

namespace native = imlovar::shell::macos::native;
using imlovar::shell::macos::ButtonPhase;
using imlovar::shell::macos::MouseButton;
using imlovar::shell::macos::StatusItemClick;

namespace {

// The icon's height in the menu bar, in points: the standard size of a menu-bar image.
constexpr double ICON_POINTS = 18;

NSString* ns_string(const std::string& text) {
  NSString* string = [NSString stringWithUTF8String:text.c_str()];
  return string != nil ? string : @"";
}

// The pixels as they are, not a template: the menu bar does not recolour them.
NSImage* image_of(const imlovar::shell::tray::Icon& icon) {
  NSBitmapImageRep* pixels =
      [[NSBitmapImageRep alloc] initWithBitmapDataPlanes:nullptr
                                              pixelsWide:icon.width
                                              pixelsHigh:icon.height
                                           bitsPerSample:8
                                         samplesPerPixel:4
                                                hasAlpha:YES
                                                isPlanar:NO
                                          colorSpaceName:NSDeviceRGBColorSpace
                                            bitmapFormat:NSBitmapFormatAlphaNonpremultiplied
                                             bytesPerRow:icon.width * 4
                                            bitsPerPixel:32];
  if (pixels == nil) return nil;
  std::memcpy(pixels.bitmapData, icon.rgba.data(), icon.rgba.size());
  NSImage* image = [[NSImage alloc] initWithSize:NSMakeSize(ICON_POINTS, ICON_POINTS)];
  [image addRepresentation:pixels];
  [image setTemplate:NO];
  return image;
}

StatusItemClick click_of(NSEvent* event) {
  StatusItemClick click;
  switch (event.type) {
    case NSEventTypeLeftMouseDown:
      click = {MouseButton::Left, ButtonPhase::Down, false};
      break;
    case NSEventTypeLeftMouseUp:
      click = {MouseButton::Left, ButtonPhase::Up, false};
      break;
    case NSEventTypeRightMouseDown:
      click = {MouseButton::Right, ButtonPhase::Down, false};
      break;
    case NSEventTypeRightMouseUp:
      click = {MouseButton::Right, ButtonPhase::Up, false};
      break;
    default:
      click = {MouseButton::Other, ButtonPhase::Up, false};
      break;
  }
  click.control = (event.modifierFlags & NSEventModifierFlagControl) != 0;
  return click;
}

}  // namespace

@interface ImlovarMenuTarget : NSObject <NSMenuDelegate>
- (instancetype)initWithEvents:(native::MenuEvents*)events;
- (void)detach;
- (void)chosen:(NSMenuItem*)item;
@end

@implementation ImlovarMenuTarget {
  native::MenuEvents* _events;
}

- (instancetype)initWithEvents:(native::MenuEvents*)events {
  self = [super init];
  if (self != nil) _events = events;
  return self;
}

- (void)detach {
  _events = nullptr;
}

// Just before the menu shows, however it is opened.
- (void)menuNeedsUpdate:(NSMenu*)menu {
  if (_events != nullptr) _events->will_open();
}

- (void)chosen:(NSMenuItem*)item {
  if (_events != nullptr && item.tag >= 0) _events->chosen(static_cast<std::size_t>(item.tag));
}

@end

@interface ImlovarStatusItemTarget : NSObject
- (instancetype)initWithEvents:(native::StatusItemEvents*)events;
- (void)detach;
- (void)clicked:(id)sender;
@end

@implementation ImlovarStatusItemTarget {
  native::StatusItemEvents* _events;
}

- (instancetype)initWithEvents:(native::StatusItemEvents*)events {
  self = [super init];
  if (self != nil) _events = events;
  return self;
}

- (void)detach {
  _events = nullptr;
}

// The button sends its action for presses and releases of both buttons; the event says which.
- (void)clicked:(id)sender {
  NSEvent* event = NSApp.currentEvent;
  if (_events != nullptr && event != nil) _events->clicked(click_of(event));
}

@end

namespace imlovar::shell::macos::native {

struct Menu::Impl {
  NSMenu* menu = nil;
  ImlovarMenuTarget* target = nil;
};

Menu::Menu(const std::vector<MenuEntry>& entries, MenuEvents& events)
    : impl_(std::make_unique<Impl>()) {
  @autoreleasepool {
    impl_->target = [[ImlovarMenuTarget alloc] initWithEvents:&events];
    impl_->menu = [[NSMenu alloc] initWithTitle:@""];
    impl_->menu.autoenablesItems = NO;
    impl_->menu.delegate = impl_->target;
    for (std::size_t index = 0; index < entries.size(); ++index) {
      const MenuEntry& entry = entries[index];
      NSMenuItem* item = [[NSMenuItem alloc] initWithTitle:ns_string(entry.label)
                                                    action:@selector(chosen:)
                                             keyEquivalent:@""];
      item.target = impl_->target;
      item.tag = static_cast<NSInteger>(index);
      item.enabled = YES;
      item.state = entry.check && entry.checked ? NSControlStateValueOn : NSControlStateValueOff;
      [impl_->menu addItem:item];
    }
  }
}

Menu::~Menu() {
  [impl_->target detach];
  impl_->menu.delegate = nil;
}

void Menu::set_checked(std::size_t index, bool checked) {
  [impl_->menu itemAtIndex:static_cast<NSInteger>(index)].state =
      checked ? NSControlStateValueOn : NSControlStateValueOff;
}

bool Menu::checked(std::size_t index) const {
  return [impl_->menu itemAtIndex:static_cast<NSInteger>(index)].state == NSControlStateValueOn;
}

struct StatusItem::Impl {
  NSStatusItem* item = nil;
  ImlovarStatusItemTarget* target = nil;
};

StatusItem::StatusItem(const tray::Icon& icon, StatusItemEvents& events)
    : impl_(std::make_unique<Impl>()) {
  @autoreleasepool {
    impl_->target = [[ImlovarStatusItemTarget alloc] initWithEvents:&events];
    impl_->item = [NSStatusBar.systemStatusBar statusItemWithLength:NSSquareStatusItemLength];
    NSStatusBarButton* button = impl_->item.button;
    button.image = image_of(icon);
    button.target = impl_->target;
    button.action = @selector(clicked:);
    [button sendActionOn:NSEventMaskLeftMouseDown | NSEventMaskLeftMouseUp |
                         NSEventMaskRightMouseDown | NSEventMaskRightMouseUp];
  }
}

StatusItem::~StatusItem() {
  [impl_->target detach];
  [NSStatusBar.systemStatusBar removeStatusItem:impl_->item];
}

// Under the item, its top edge on the item's bottom edge; returns when the menu has closed.
void StatusItem::open_menu(Menu& menu) {
  @autoreleasepool {
    NSStatusBarButton* button = impl_->item.button;
    const NSRect bounds = button.bounds;
    const NSPoint below = NSMakePoint(0, button.isFlipped ? bounds.size.height : 0);
    [menu.impl().menu popUpMenuPositioningItem:nil atLocation:below inView:button];
  }
}

}  // namespace imlovar::shell::macos::native
