#pragma once
// A lamp of the car: the light on the lamp's own object, switched by the
// controller's events. FrontLight, BrakeLight and RevLights say which events
// switch it; the controller enables every lamp it finds on the car when it
// becomes active.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <functional>
#include <vector>

namespace eng {
class Light;
}
class CarControl;

class CarLight : public eng::Component {
public:
    eng::Light* _light = nullptr;  // on the lamp's own object
    CarControl* m_car = nullptr;   // among the lamp's parents

    void lightOn();
    void lightOff();

    // Both references are taken when the lamp first becomes active.
    void awake() override;
    void onDestroy() override;
    void remapRefs(const eng::RefRemap& r) override;

protected:
    // Subscribes to one of the controller's events until the lamp goes away
    // (a lamp may be destroyed while the car drives on).
    void listen(eng::Event<>& event, std::function<void()> handler);
    void listen(eng::Event<bool>& event, std::function<void(bool)> handler);

private:
    void dropSubscriptions();
    // The controller's object: the events are only dropped while it lives.
    eng::ObjectRef carObject_;
    std::vector<std::pair<eng::Event<>*, eng::Event<>::Token>> plain_;
    std::vector<std::pair<eng::Event<bool>*, eng::Event<bool>::Token>> withFlag_;
};
