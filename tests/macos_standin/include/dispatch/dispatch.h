// Stand-in for <dispatch/dispatch.h>: the few Grand Central Dispatch calls Imlovar uses (the main
// queue and signal sources), declared from Apple's public documentation. In Objective-C, dispatch
// objects are Objective-C objects as on a Mac (OS_OBJECT_USE_OBJC), so ARC manages them there too.
// Not Apple's header; nothing here is copied.
#pragma once

#include <stdint.h>

#ifdef __OBJC__
#include <Foundation/Foundation.h>

@protocol OS_dispatch_object <NSObject>
@end
@protocol OS_dispatch_queue <OS_dispatch_object>
@end
@protocol OS_dispatch_source <OS_dispatch_object>
@end
typedef NSObject<OS_dispatch_object>* dispatch_object_t;
typedef NSObject<OS_dispatch_queue>* dispatch_queue_t;
typedef NSObject<OS_dispatch_source>* dispatch_source_t;
#else
typedef struct dispatch_object_s* dispatch_object_t;
typedef struct dispatch_queue_s* dispatch_queue_t;
typedef struct dispatch_source_s* dispatch_source_t;
#endif

extern "C" {

#pragma clang assume_nonnull begin

typedef void (*dispatch_function_t)(void* _Nullable);
typedef const struct dispatch_source_type_s* dispatch_source_type_t;

extern const struct dispatch_source_type_s _dispatch_source_type_signal;
#define DISPATCH_SOURCE_TYPE_SIGNAL (&_dispatch_source_type_signal)

dispatch_queue_t dispatch_get_main_queue(void);
void dispatch_async_f(dispatch_queue_t queue, void* _Nullable context, dispatch_function_t work);
dispatch_source_t dispatch_source_create(dispatch_source_type_t type, uintptr_t handle,
                                         uintptr_t mask, dispatch_queue_t _Nullable queue);
void dispatch_source_set_event_handler_f(dispatch_source_t source,
                                         dispatch_function_t _Nullable handler);
void dispatch_resume(dispatch_object_t object);

#pragma clang assume_nonnull end

}  // extern "C"
