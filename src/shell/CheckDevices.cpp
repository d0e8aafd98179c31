/*
 * Changes device to "iPad" when the model name contains that text; otherwise the default stays.
 */
#include "shell/CheckDevices.h"

#include "platform/core/AppServices.h"
#include "platform/core/Services.h"

void CheckDevices::awake() {
    if (services().app.deviceModel().find("iPad") != std::string::npos) device = "iPad";
}
