#include "shell/LanguageManager.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Services.h"

void LanguageManager::awake() {
    if (store().exists("Language")) return;
    // Any other device language (or none the platform can tell) leaves the key absent.
    const std::string device = services().app.deviceLanguage();
    for (const char* name : {"English", "Russian"})
        if (device == name) {
            store().setString("Language", name);
            return;
        }
}

void LanguageManager::English() { store().setString("Language", "English"); }

void LanguageManager::Russian() { store().setString("Language", "Russian"); }
