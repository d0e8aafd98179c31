#pragma once
// Records the plain language choice, "English" or "Russian", under the saved
// key "Language": at the first start from the device's language, later
// through the two language buttons. Nothing reads the key back; the language
// shown is the one LocalizationManager hands to the localisation service.
#include "platform/core/Component.h"

class LanguageManager : public eng::Behaviour<LanguageManager> {
public:
    void English();
    void Russian();

    void awake() override;
};
