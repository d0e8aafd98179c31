#pragma once
// The star-rating window, offered when the player buys car 2 until the
// player has decided. Four or five stars open the game's store page; any
// rating ends the offers for good ("RateLater" = 2).
//
// The store page: the store app's link first; where the machine has nothing
// that opens such links, the store's web page instead. A failure is logged.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <string>

namespace eng {
class Object;
}

class RateManager : public eng::Behaviour<RateManager> {
public:
    static constexpr double kSuccessDelay = 1.0;  // s of game time after a rating

    eng::Object* rateWindow = nullptr;
    int starCount = 0;
    // Settings: both built on the game's package identifier.
    std::string appUrl = "market://details?id=com.tarmacrun.game";
    std::string webUrl = "https://play.google.com/store/apps/details?id=com.tarmacrun.game";

    void ShowRateWindow();
    void SetRate(int _rate);
    void RateSuccess();
    void Close();

    // The store page, with the web page as the fallback; false when neither opened.
    bool OpenStorePage();

    void remapRefs(const eng::RefRemap& r) override;

private:
    eng::Routine WaitSetRate();
};
