/*
 * Keeps paused as the opposite of the application's focus: awake adds a handler that captures this
 * component, and onDestroy removes it by its token so that it can't run on a destroyed object.
 */
#include "shell/AppPaused.h"

#include "platform/core/AppServices.h"
#include "platform/core/Services.h"

void AppPaused::awake() {
    token_ = services().app.focusChanged.add([this](bool focused) {
        paused = !focused;
        log(focused ? "AP: focus back" : "AP: focus lost");
    });
    subscribed_ = true;
}

void AppPaused::onDestroy() {
    if (subscribed_) services().app.focusChanged.remove(token_);
    subscribed_ = false;
}
