#pragma once
// The start-up shell, once per launch: counts the launch, starts the
// localisation, shows the loading screen for 1.5 s, then the lobby (with the
// share window over it from the second launch on), and starts the ad
// manager last.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace eng {
class Object;
}
class AdsManager;
class LocalizationManager;

class InterfaceManager_v2 : public eng::Behaviour<InterfaceManager_v2> {
public:
    static constexpr double kLoadingTime = 1.5;  // s the loading screen shows

    int awakeAppCounter = 0;  // earlier launches: 0 on the first
    LocalizationManager* localizationManager = nullptr;
    AdsManager* adsManager = nullptr;
    eng::Object* WindowLoadingScreen = nullptr;
    eng::Object* WindowLobby = nullptr;
    eng::Object* WindowShare = nullptr;

    // The rest of the sequence after the loading screen; runs once, whether
    // from the wait or called early.
    void FinishLoading();
    bool loaded() const { return loaded_; }

    void awake() override;  // launch counting
    void start() override;  // the start-up sequence
    void remapRefs(const eng::RefRemap& r) override;

private:
    eng::Routine Loading();
    bool loaded_ = false;
};
