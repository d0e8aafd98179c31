#pragma once
// What the game asks of the application around it: open a link, share a
// text, the device's language and model, the package identifier, and focus
// changes (the app going to the background and coming back).
//
// On the desktop a link opens in the user's browser through xdg-open, run
// directly (no shell) so a link can never become a command; a store-app link
// ("market://...") opens only where the desktop has a handler for it, else
// openUrl reports false and the caller falls back to the web page. Sharing
// puts the text on the clipboard and says so (sharedToClipboard), so the
// game can confirm it. Headless runs record what was asked and do nothing.

#include "platform/core/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Log;

class AppServices {
public:
    explicit AppServices(Log& log) : log_(log) {}

    // Setting: identifies the game to store pages and share texts.
    std::string packageId = "com.tarmacrun.game";

    // Opens http(s) and market links; anything else is refused and logged.
    bool openUrl(const std::string& url);
    // Hands a plain text to the share sheet (the clipboard on the desktop).
    void share(const std::string& text);
    // After the desktop's share sheet, the clipboard, took a text.
    Event<const std::string&> sharedToClipboard;

    // The device language as an English name ("English", "Russian", ...),
    // from the locale settings; "English" when unknown.
    std::string deviceLanguage() const;
    std::string deviceModel() const;

    // true: the app came back to the foreground; false: it went away.
    Event<bool> focusChanged;
    bool focused() const { return focused_; }
    void setFocused(bool f);
    // Something full-screen of the platform's own (a video) covers the game:
    // the game has no focus while it shows, whatever the window's focus.
    void setCovered(bool c);

    // Backends: the window sets these; headless runs leave them empty.
    std::function<bool(const std::string& url)> urlOpener;
    std::function<void(const std::string& text)> clipboard;
    std::string localeOverride;  // for tests: used instead of the environment

    const std::vector<std::string>& openedUrls() const { return opened_; }
    const std::vector<std::string>& sharedTexts() const { return shared_; }

    // "ru_RU.UTF-8" -> "Russian"; "" when the code is unknown.
    static std::string languageNameForLocale(const std::string& locale);

private:
    Log& log_;
    void refreshFocus();
    bool focused_ = true;
    bool windowFocused_ = true;
    bool covered_ = false;
    std::vector<std::string> opened_;
    std::vector<std::string> shared_;
};

// Runs xdg-open with the url as its only argument, without a shell. A link
// of a scheme other than http(s) opens only if the desktop names a handler
// for it (xdg-mime); false when nothing opened it.
bool openWithDesktop(const std::string& url);
// Whether the desktop has a program for links of `scheme` ("market").
bool desktopHandlesScheme(const std::string& scheme);

}  // namespace eng
