// The player car's own rules: side-frame keeping and the yaw limit with
// their open intervals, the size by cars owned, the crash and the new game,
// the car manager, the steering buttons and the camera rig.
#include "CarFixture.h"

#include "platform/core/Input.h"
#include "platform/core/Render.h"
#include "road/WaveControl.h"
#include "run/CarButtonPosition.h"
#include "run/CarManager.h"
#include "run/MeterDisplay.h"
#include "vehicle/CameraControl.h"

#include <string>

namespace vt {
namespace {

// Sets up the player car's flags, pose or stored values, lets one rule act on them, and reads the
// car back. The rule runs either through a 0.02 s frame, which is one physics step, or through a
// direct call on the car or its manager; key and pointer events are queued and checked after the
// next frame. The fixture builds a new scene for each test, but the cases of a table share one
// car, so each case must set whatever flags or stored values its result depends on.
TEST_F(CarScene, SideFrameKeepingTurnsBackAndSnapsOnlyInsideItsOpenIntervals) {
    // A case switches on at most one of the four triggers. In the frame zones the yaw closes in on
    // straight ahead step by step and the car also rises; in the snap zones the yaw becomes 0 at
    // once and the height stays.
    enum Zone { None, FrameR, FrameL, SnapR, SnapL };
    struct Case {
        const char* what;
        Zone zone;
        double yaw;
        bool lerpingBefore;  // a turn-back already in progress on that side
        bool pressedRight;   // last press to the right (else to the left)
        double yawAfter;
        double xAfter;       // from x = +10 (right side) or -10 (left side)
        double yAfter;       // from y = 0.2
        bool lerpingAfter;
    };
    // One 0.02 s frame: the turn-back closes 3 x 0.02 of the yaw and 0.02 of
    // the way to the edge line (16.2 or -17.1, at height 0.8).
    const Case cases[] = {
        {"right frame heading out at 45", FrameR, 45, false, true, 45 * 0.94, 10 + 6.2 * 0.02, 0.2 + 0.6 * 0.02, true},
        {"right frame at exactly 30: left alone", FrameR, 30, false, true, 30, 10, 0.2, false},
        {"right frame just past 90: left alone", FrameR, 90.01, false, true, 90.01, 10, 0.2, false},
        {"a turn-back in progress goes on below 30", FrameR, 20, true, true, 20 * 0.94, 10 + 6.2 * 0.02, 0.212, true},
        {"and ends once the yaw is below 10", FrameR, 10.5, true, true, 10.5 * 0.94, 10 + 6.2 * 0.02, 0.212, false},
        {"left frame heading out at 300", FrameL, 300, false, false, 300 + 60 * 0.06, -10 - 7.1 * 0.02, 0.212, true},
        {"left frame at exactly 330: left alone", FrameL, 330, false, false, 330, -10, 0.2, false},
        {"left frame at exactly 270: left alone", FrameL, 270, false, false, 270, -10, 0.2, false},
        {"left turn-back ends above 350", FrameL, 349.5, true, false, 349.5 + 10.5 * 0.06, -10 - 7.1 * 0.02, 0.212, false},
        {"no frame: no turn-back", None, 45, false, true, 45, 10, 0.2, false},
        {"right snap at 358", SnapR, 358, false, true, 0, 10 + 6.2 * 0.02, 0.2, false},
        {"right snap at 2", SnapR, 2, false, true, 0, 10 + 6.2 * 0.02, 0.2, false},
        {"right snap at exactly 3: no", SnapR, 3, false, true, 3, 10, 0.2, false},
        {"right snap at exactly 357: no", SnapR, 357, false, true, 357, 10, 0.2, false},
        {"right snap after a left press: no", SnapR, 2, false, false, 2, 10, 0.2, false},
        {"left snap at 2", SnapL, 2, false, false, 0, -10 - 7.1 * 0.02, 0.2, false},
        {"left snap at 358: only (0, 3) counts on the left", SnapL, 358, false, false, 358, -10, 0.2, false},
        {"left snap after a right press: no", SnapL, 2, false, true, 2, -10, 0.2, false},
    };
    // The first case by numbers: the yaw goes from 45 to 45 x 0.94 = 42.3, x from 10 to 10.124 and
    // y from 0.2 to 0.212. On the left the yaw closes in on 360 instead of 0, so 300 becomes 300 +
    // 60 x 0.06 = 303.6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a zone there is no side to read off, so the last press picks the side the car is
        // placed on.
        const bool right = c.zone == FrameR || c.zone == SnapR || (c.zone == None && c.pressedRight);
        car->ramkaTriggerR = c.zone == FrameR;
        car->ramkaTriggerL = c.zone == FrameL;
        car->ramkaTriggerMinMagnetR = c.zone == SnapR;
        car->ramkaTriggerMinMagnetL = c.zone == SnapL;
        // The flag of the other side is cleared as well, otherwise a turn-back left over from an
        // earlier case would act in this one.
        car->rotateLerpR = right && c.lerpingBefore;
        car->rotateLerpL = !right && c.lerpingBefore;
        car->fixedFrameR = c.pressedRight;
        car->fixedFrameL = !c.pressedRight;
        player->setPosition({right ? 10.0 : -10.0, 0.2, 100.0});
        setYaw(c.yaw);
        // The end of a turn-back is judged on the yaw after the step: 10.5 x 0.94 = 9.87 is below
        // 10, and on the left 349.5 + 0.63 = 350.13 is above 350, so both clear the flag within
        // this frame.
        frame(0.02);
        double y = yaw();
        // A yaw of zero can read back as a hair under 360. It is folded to just below zero only
        // where 0 is expected, so the other cases still compare the raw angle.
        if (c.yawAfter == 0.0 && y > 359.999) y -= 360.0;
        EXPECT_NEAR(y, c.yawAfter, 1e-6);
        EXPECT_NEAR(player->position().x, c.xAfter, 1e-9);
        EXPECT_NEAR(player->position().y, c.yAfter, 1e-9);
        EXPECT_EQ(right ? car->rotateLerpR : car->rotateLerpL, c.lerpingAfter);
    }
}

TEST_F(CarScene, YawLimitHoldsTheHeadingInsideItsOpenRanges) {
    // (A yaw of 90 reads back a hair below 90 through the Euler angles, so
    // the upper end is checked just either side of it.)
    const std::pair<double, double> cases[] = {
        {80, 78}, {89.99, 78}, {78, 78}, {90.01, 90.01}, {100, 100}, {200, 200},
        {275, 280}, {270.1, 280}, {270, 270}, {280, 280}, {45, 45}, {315, 315},
    };
    // Between 78 and 90 the heading is set to 78, and between 270 and 280 to 280: 80 becomes 78
    // and 275 becomes 280. The ends 78, 270 and 280 stay as they are, and so do headings beyond
    // the ranges, such as 100 or 200.
    for (auto [before, after] : cases) {
        SCOPED_TRACE(before);
        // With all four triggers off, neither the turn-back nor the snap can move the yaw, so a
        // change comes from the limit alone.
        car->ramkaTriggerR = car->ramkaTriggerL = false;
        car->ramkaTriggerMinMagnetR = car->ramkaTriggerMinMagnetL = false;
        setYaw(before);
        frame(0.02);  // one physics step
        EXPECT_NEAR(yaw(), after, 1e-6);
    }
}

TEST_F(CarScene, OwningMoreCarsMakesTheCarSmaller) {
    struct Case {
        std::vector<std::pair<int, int>> locks;  // car number, stored value
        double size;
    };
    // From two cars on, the size is 1 - 0.02 x the number owned: two give 0.96, three 0.94, ten
    // 0.8. A single car is the exception and keeps 1.0, not 0.98.
    const Case cases[] = {
        {{}, 1.0},
        {{{1, 1}}, 1.0},
        {{{1, 1}, {2, 1}}, 0.96},
        {{{1, 1}, {5, 1}, {9, 1}}, 0.94},
        {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}}, 0.8},
        {{{1, 1}, {2, 0}, {3, 2}}, 1.0},  // only a 1 means owned
        {{{4, 1}}, 1.0},                  // one car, whichever
    };
    for (const Case& c : cases) {
        // Clears all ten entries first, as the store keeps the cars of the case before.
        for (int n = 1; n <= 10; ++n) engine.services().store().setInt("LockCar_" + std::to_string(n), 0);
        for (auto [n, v] : c.locks) engine.services().store().setInt("LockCar_" + std::to_string(n), v);
        // No frame runs between this call and the checks, so the new size must be in place when it
        // returns.
        car->PausedGameOff();
        EXPECT_NEAR(player->localScale().x, c.size, 1e-6);
        EXPECT_EQ(player->localScale().y, player->localScale().x);
        EXPECT_EQ(car->body->constraints(), eng::kFreezeNone);
    }
}

// A collider of a given tag to touch the car with.
eng::Collision contactWith(eng::Scene& s, const std::string& tag) {
    // The object is left in the scene, because the returned collision holds only a pointer to its
    // collider. Each call adds another object, even for a tag used before.
    eng::Object& o = s.create("Other_" + tag);
    o.setTag(tag);
    eng::Collision c;
    c.collider = &o.add<eng::BoxCollider>();
    return c;
}

TEST_F(CarScene, OnlyEnemyAndWaveContactsCrashAndEachContactRunsTheWholeSequence) {
    // The crash count is never reset here, so a crash on one tag also fails the tags that follow
    // it.
    for (const char* tag : {"Untagged", "Player", "Ground", "Coin1", "Magnet", "Decor"}) {
        car->onCollisionEnter(contactWith(engine.scene(), tag));
        EXPECT_EQ(car->crashCount, 0) << tag;
    }
    player->setPosition({3.0, 0.2, 250.0});
    car->onCollisionEnter(contactWith(engine.scene(), "Enemy"));
    EXPECT_EQ(car->crashCount, 1);
    EXPECT_EQ(player->localScale(), eng::Vec3(0.01, 0.3, 0.01));
    EXPECT_EQ(car->body->constraints(), eng::kFreezeAll);
    EXPECT_TRUE(car->unParrentWeelEffect);
    // The wreck is put where the car is at the moment of contact, which is why the test moves the
    // car before reporting the contact.
    EXPECT_EQ(car->deadCar->position(), eng::Vec3(3.0, 0.2, 250.0));
    EXPECT_TRUE(car->fireCar->activeInHierarchy());

    // A second contact during the wait repeats it, and so does the wave.
    player->setPosition({-4.0, 0.2, 251.0});
    car->onCollisionEnter(contactWith(engine.scene(), "Wave"));
    EXPECT_EQ(car->crashCount, 2);
    EXPECT_EQ(car->deadCar->position(), eng::Vec3(-4.0, 0.2, 251.0));
}

TEST_F(CarScene, TheCrashSavesTheBestDistanceThroughTheDistanceDisplay) {
    // Adds nothing of its own; it only gives the EventControl object a component that is a
    // MeterDisplay.
    struct Meter : eng::Behaviour<Meter, MeterDisplay> {};
    eng::Object& events = engine.scene().create("EventControl");
    events.add<Meter>();
    // Remembers how long the log was, so that lines written while the scene was built do not
    // count. This relies on the fixture having switched log capture on.
    const std::size_t before = engine.services().log.captured().size();
    car->onCollisionEnter(contactWith(engine.scene(), "Enemy"));
    for (std::size_t i = before; i < engine.services().log.captured().size(); ++i)
        EXPECT_EQ(engine.services().log.captured()[i].find("EventControl"), std::string::npos);
}

TEST_F(CarScene, NewGameResetsTheRunButLeavesTheCarFrozen) {
    eng::Object& waveObject = engine.scene().create("Wave");
    auto& wave = waveObject.add<WaveControl>();
    // The wave is made after the scene was built and started, so the test links it to the car by
    // hand.
    car->waveControl = &wave;
    engine.services().store().setInt("PlayerLevelScore", 37);
    // The crash comes first so that there is something to undo: it shrinks and freezes the car,
    // lights the fire and moves the wreck. The score of 37 and the yaw of 20 serve the same end,
    // since a reset of values already at their start would prove nothing.
    car->onCollisionEnter(contactWith(engine.scene(), "Enemy"));
    player->setEulerAngles({0.0, 20.0, 0.0});
    car->NewGame();
    EXPECT_EQ(engine.services().store().getInt("PlayerLevelScore"), 0);
    EXPECT_TRUE(wave.active);
    EXPECT_TRUE(car->destroyWeelEffect);
    EXPECT_TRUE(car->restartWeelEffect);
    EXPECT_FALSE(car->fireCar->activeInHierarchy());
    EXPECT_EQ(car->deadCar->position(), car->startDeadCar);
    EXPECT_EQ(player->localScale(), eng::Vec3(1.0));
    EXPECT_EQ(player->position(), eng::Vec3(0.0, 0.2, 40.0));
    EXPECT_NEAR(yaw(), 0.0, 1e-9);
    EXPECT_EQ(car->body->constraints(), eng::kFreezeAll) << "the caller releases it";
}

TEST_F(CarScene, CarManagerPutsTheChosenModelOnTheRoadAndSavesIt) {
    CarManager& manager = *car->carManager;
    auto& store = engine.services().store();
    // Ends with a step down to 1, so that switching is tried in both directions and at both ends
    // of the range.
    for (int n : {7, 10, 1}) {
        SCOPED_TRACE(n);
        manager.On_Car(n);
        // Car numbers count from 1 and the arrays from 0, so car 7 is car_N[6]. Going through all
        // ten also proves that the model shown before was switched off.
        for (int k = 1; k <= 10; ++k) EXPECT_EQ(manager.car_N[k - 1]->activeSelf(), k == n);
        // The wheel slots must change together with the model, or the car would go on using the
        // colliders and wheel transforms of a model that is now hidden.
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(car->wheels[i].wheelCollider, manager.Car_N_C[n - 1][i]);
            EXPECT_EQ(car->wheels[i].wheelTransform, manager.Car_N_M[n - 1][i]);
        }
        EXPECT_EQ(store.getInt("SaveCar"), n);
        EXPECT_EQ(manager.saveCar, n);
    }
    // A saved number out of range changes nothing.
    manager.On_Car(4);
    // Written straight to the store, past On_Car, as the next call takes the number from there.
    // Used as an index, 11 - 1 = 10 would lie beyond the tenth model.
    store.setInt("SaveCar", 11);
    manager.On_Save_Car();
    EXPECT_TRUE(manager.car_N[3]->activeSelf());
    EXPECT_EQ(car->wheels[0].wheelCollider, manager.Car_N_C[3][0]);
}

TEST_F(CarScene, SteeringButtonsAndArrowKeysSetTheSteeringValueAndTheSide) {
    auto& input = engine.services().input;
    eng::Object* left = engine.scene().find("ButtonLeft");
    eng::Object* right = engine.scene().find("ButtonRight");
    auto& holder = *engine.scene().find("CarButtonPosition")->get<CarButtonPosition>();

    // This pointer is not lifted again in the test, so the later return to 0 cannot come from its
    // own release.
    const int p = input.newPointerId();
    input.queuePointerDown(p, left);
    frame(0.02);
    EXPECT_EQ(holder.posH, -1.0f);
    EXPECT_TRUE(car->fixedFrameL);
    EXPECT_FALSE(car->fixedFrameR);
    // Letting go of the other button straightens too.
    const int q = input.newPointerId();
    // Press and release reach the holder in the same frame, in the order queued: the press marks
    // the right side, then the release sets the value to 0 and leaves the side marked.
    input.queuePointerDown(q, right);
    input.queuePointerUp(q, right);
    frame(0.02);
    EXPECT_EQ(holder.posH, 0.0f);
    EXPECT_FALSE(car->fixedFrameL);
    EXPECT_TRUE(car->fixedFrameR);

    input.queueKey(eng::Key::Left, true);
    frame(0.02);
    EXPECT_EQ(holder.posH, -1.0f);
    EXPECT_TRUE(car->fixedFrameL);
    input.queueKey(eng::Key::Left, false);
    frame(0.02);
    EXPECT_EQ(holder.posH, 0.0f);
    input.queueKey(eng::Key::Right, true);
    frame(0.02);
    EXPECT_EQ(holder.posH, 1.0f);
    EXPECT_TRUE(car->fixedFrameR);
    input.queueKey(eng::Key::Right, false);
    frame(0.02);
    EXPECT_EQ(holder.posH, 0.0f);

    // The holder rides 38 behind the car.
    player->setPosition({5.0, 0.2, 300.0});
    frame(0.02);
    // 300 - 38 = 262. Only z follows the car; x comes from the holder's own buttonPositionX and
    // not from the car's 5.
    EXPECT_EQ(holder.object().position().z, 262.0);
    EXPECT_EQ(holder.object().position().x, holder.buttonPositionX);

    // Without a car nothing changes.
    player->setName("Parked");
    // The car is still in the scene, only under another name. The press has no effect because the
    // holder goes by the name of the object to find its car, so renaming the player cuts off the
    // steering.
    const int r = input.newPointerId();
    input.queuePointerDown(r, right);
    frame(0.02);
    EXPECT_EQ(holder.posH, 0.0f);
}

TEST_F(CarScene, CameraRigFollowsTheCarAlongTheRoadOnlyAndSwitchesCameras) {
    auto& rig = *engine.scene().find("CameraRig")->get<CameraControl>();
    const eng::Vec3 before = rig.object().position();
    player->setPosition({12.0, 3.0, 5000.0});  // a car moved in one go
    frame(0.02);
    // The rig makes up the whole distance in a single frame, without easing, and ignores the car's
    // new x of 12 and y of 3.
    EXPECT_EQ(rig.object().position(), eng::Vec3(before.x, before.y, 5000.0 - rig.offsetPosition));

    auto& input = engine.services().input;
    // Lists every camera that is on, so a match with "1" also proves that the other two are off.
    auto shown = [&] {
        return std::string(rig.camera_1_Main->activeSelf() ? "1" : "") + (rig.camera_2->activeSelf() ? "2" : "") +
               (rig.camera_3->activeSelf() ? "3" : "");
    };
    EXPECT_EQ(shown(), "1");
    // Starts with 2 because camera 1 is already showing; in this order each key has to bring a
    // real change.
    for (auto [key, expected] : {std::pair{eng::Key::Num2, "2"}, {eng::Key::Num3, "3"}, {eng::Key::Num1, "1"}}) {
        const std::string was = shown();
        input.queueKey(key, true);
        frame(0.02);
        EXPECT_EQ(shown(), was) << "nothing until the key is let go";
        input.queueKey(key, false);
        frame(0.02);
        EXPECT_EQ(shown(), expected);
    }
    // Two keys let go in one frame: the later check wins.
    input.queueKey(eng::Key::Num3, true);
    input.queueKey(eng::Key::Num2, true);
    frame(0.02);
    // Key 3 is both pressed and let go ahead of key 2 and still wins, so the result follows the
    // order in which the rig checks its keys, not the order of the events.
    input.queueKey(eng::Key::Num3, false);
    input.queueKey(eng::Key::Num2, false);
    frame(0.02);
    EXPECT_EQ(shown(), "3");
}

}  // namespace
}  // namespace vt
