/*
 * Builds the share texts from translated labels, the store address and the language code, then
 * hands them to the platform. Texts are put together on each call, so a changed label or record
 * shows up in the next share.
 */
#include "windows/ShareManager.h"

#include "platform/core/AppServices.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Services.h"
#include "platform/core/Ui.h"
#include "shell/LocalizationManager.h"

namespace {
// A missing label becomes empty text, so sharing still works without it.
std::string textOf(const eng::Text* t) { return t ? t->text : std::string(); }
}  // namespace

void ShareManager::start() {
    // The share request itself is the platform's: nothing to create here.
    log("SM: package " + services().app.packageId);
}

std::string ShareManager::locale() const {
    return localizationManager ? localizationManager->systemLocale : std::string("en");
}

std::string ShareManager::appText() const {
    // The language goes on as a further query parameter, which relies on url already holding a "?"
    // part.
    return textOf(ID_text_ShareApp) + " : " + url + "&hl=" + locale();
}

std::string ShareManager::resultText() const {
    // A player with no stored record shares 0.
    const int best = store().exists("Player Best") ? store().getInt("Player Best") : 0;
    return textOf(ID_text_ShareRecord) + " : " + std::to_string(best) + ". " + textOf(ID_text_ShareRecordInvite) + " " +
           url + "&hl=" + locale();
}

void ShareManager::ShareApp() { services().app.share(appText()); }

void ShareManager::ShareResult() { services().app.share(resultText()); }

void ShareManager::ShareStart() {
    log("SM: ShareStart");
    ShareApp();
    Close();
}

void ShareManager::Close() {
    if (WindowShare && WindowShare->activeSelf()) WindowShare->hide();
}

void ShareManager::remapRefs(const eng::RefRemap& r) {
    r(WindowShare);
    r(localizationManager);
    r(ID_text_ShareApp);
    r(ID_text_ShareRecord);
    r(ID_text_ShareRecordInvite);
}
