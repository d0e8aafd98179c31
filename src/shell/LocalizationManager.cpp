/*
 * Only marks itself as running and logs the call.
 */
#include "shell/LocalizationManager.h"

void LocalizationManager::Run() {
    running = true;
    log("LM: Run");
}
