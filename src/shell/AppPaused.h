#pragma once
// Notes when the application loses and regains focus. Nothing in the game
// reacts to it: a run goes on while the game is away (the ad manager pays
// its rewards on the return by its own handler).

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class AppPaused : public eng::Behaviour<AppPaused> {
public:
    bool paused = false;  // the app is away

    void awake() override;
    void onDestroy() override;

private:
    eng::Event<bool>::Token token_{};
    bool subscribed_ = false;
};
