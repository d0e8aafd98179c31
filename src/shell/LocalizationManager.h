#pragma once
// The interface language. Only what the start-up shell and sharing need is
// here so far: the shell starts it once, sharing reads the system language
// code. Choosing and loading the translated texts come with the languages.

#include "platform/core/Component.h"

#include <string>

class LocalizationManager : public eng::Behaviour<LocalizationManager> {
public:
    std::string systemLocale = "en";  // two-letter code of the system language
    bool running = false;

    void Run();
};
