#pragma once
// The player's car as the rest of the game sees it: the configuration the
// vehicle physics reads every step, the side-frame keeping at the road edges,
// the yaw limit, the crash on touching traffic or the wave, and the pause,
// new-game and restart operations of the race lifecycle.
//
// Seams for later issues: the crash window (crashWindowControl) and the menu
// button registry that holds the crash window object (menuButtonControl) are
// not built yet, so the scene leaves both references null. The car makes
// their calls exactly where it must (the crash window shown and CrashNow()
// 0.5 s after a crash, WaveOn() in NewGame) and skips each one while its
// reference is null. Until the crash window exists, NewGame switches the
// chasing wave on through `waveControl`, the wave reference the scene gives.

#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "vehicle/Accessories.h"
#include "vehicle/CarEngine.h"
#include "vehicle/HandBraking.h"
#include "vehicle/Transmission.h"
#include "vehicle/Wheel.h"

#include <array>
#include <vector>

namespace eng {
class Rigidbody;
}
class CoinDisplay;
class CrashWindowControl;
class MenuButtonControl;
class RecordControl;
class SoundListControl;
class CarAudio;
class CarManager;
class Steering;
class WaveControl;

class Car : public eng::Behaviour<Car> {
public:
    // The road edges the side-frame keeping pulls the car to.
    static constexpr double kRightEdge = 16.2;
    static constexpr double kLeftEdge = -17.1;
    static constexpr double kEdgeHeight = 0.8;
    // Where a run starts.
    static inline const eng::Vec3 kStartPosition{0.0, 0.2, 40.0};

    CoinDisplay* coinDisplay = nullptr;
    CrashWindowControl* crashWindowControl = nullptr;  // null until the crash window exists
    MenuButtonControl* menuButtonControl = nullptr;    // null until the menu button registry exists
    RecordControl* recordControl = nullptr;
    SoundListControl* soundListControl = nullptr;
    CarAudio* carAudio = nullptr;
    CarManager* carManager = nullptr;
    eng::Object* fireCar = nullptr;
    eng::Object* deadCar = nullptr;
    eng::Vec3 startDeadCar{-200.0, 0.6, 40.0};
    bool unParrentWeelEffect = false;
    bool destroyWeelEffect = false;
    bool restartWeelEffect = false;
    std::array<Wheel, 4> wheels{};
    float drag = 0.01f;
    CarEngine engine;
    Transmission transmission;
    float frontBrakeTorque = 2500.0f;
    float backBrakeTorque = 2000.0f;
    HandBraking handBrake;
    float MaxSpeed = 100.0f;  // km/h
    float hp = 0.0f;
    eng::AnimationCurve RPM_Curve;
    eng::AnimationCurve GearRation_Curve;
    Accessories accessories;
    std::vector<Wheel*> motorWheels;
    int motorWheelsCount = 0;
    std::vector<Wheel*> frontWheels;
    std::vector<Wheel*> backWheels;
    Steering* steering = nullptr;
    float yRotationFrizeL = 280.0f;
    float yRotationFrizeR = 78.0f;
    eng::Vec3 noWRotate{0.0};
    eng::Vec3 moVRotateR{0.0};
    eng::Vec3 moVRotateL{0.0};
    float timeRotate = 3.0f;
    bool ramkaTriggerR = false;
    bool ramkaTriggerL = false;
    bool ramkaTriggerMinMagnetR = false;
    bool ramkaTriggerMinMagnetL = false;
    bool fixedFrameL = true;
    bool fixedFrameR = true;
    bool rotateLerpL = false;
    bool rotateLerpR = false;
    eng::Rigidbody* body = nullptr;  // the car's physics body, taken at start
    float scaleCoeff = 0.02f;

    // Not part of the car's own rules: the wave the scene gives for NewGame
    // while the crash window does not exist (see above), and the number of
    // crash sequences run, for the headless report.
    WaveControl* waveControl = nullptr;
    int crashCount = 0;

    void PausedGameOn();
    void PausedGameOff();
    void SetLocaleScale();
    void NewGame();
    void RestartGame();
    void WeelUpdate();

    void awake() override;
    void start() override;
    void update() override;       // side-frame keeping
    void fixedUpdate() override;  // yaw limit
    void onCollisionEnter(const eng::Collision& c) override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    void crash();
    eng::Routine ShowCrashWindow();
    void rebuildWheelLists(bool callOnStart);
};
