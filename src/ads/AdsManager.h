#pragma once
// Keeps one rewarded video loaded and hands out its reward when the game
// comes back to the foreground. Only the start-up call is declared so far;
// the video service and the rewards come with the crash window.

#include "platform/core/Component.h"

class AdsManager : public eng::Behaviour<AdsManager> {
public:
    bool load_RewardAds = false;  // a video was loaded at the last check

    void Run();  // called once by the start-up shell after the lobby shows
};
