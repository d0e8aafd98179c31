#include "shell/CheckDevices.h"

#include "platform/AppServices.h"
#include "platform/Services.h"

void CheckDevices::awake() {
    if (services().app.deviceModel().find("iPad") != std::string::npos) device = "iPad";
}
