#pragma once
// Shares a text with the game's store address through the platform's share
// sheet: the invitation (the share window's share button) or the player's
// best distance. On the desktop the sheet is the clipboard.

#include "platform/core/Component.h"

#include <string>

namespace eng {
class Object;
class Text;
}  // namespace eng
class LocalizationManager;

class ShareManager : public eng::Behaviour<ShareManager> {
public:
    eng::Object* WindowShare = nullptr;
    LocalizationManager* localizationManager = nullptr;  // gives the system language code
    // Setting: a space, then the web address of the game's store page.
    std::string url = " https://play.google.com/store/apps/details?id=com.tarmacrun.game";
    // The translated sentence parts, read at the moment of sharing.
    eng::Text* ID_text_ShareApp = nullptr;
    eng::Text* ID_text_ShareRecord = nullptr;
    eng::Text* ID_text_ShareRecordInvite = nullptr;

    void ShareStart();
    void ShareApp();
    void ShareResult();
    void Close();

    // The texts as they would be shared now.
    std::string appText() const;
    std::string resultText() const;

    void start() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    std::string locale() const;
};
