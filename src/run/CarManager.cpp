/*
 * Applies a car choice in one pass: the chosen car's wheel pointers are copied into the current
 * set, its model is shown alone, the car is told to update its wheels, and the number is stored.
 * Waking loads car 1's wheels so that the current set is filled before a choice is made.
 * ShowModel() on its own changes visibility and leaves the wheels and the saved number as they
 * were.
 */
#include "run/CarManager.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Physics.h"
#include "platform/core/Scene.h"
#include "run/Car.h"
#include "vehicle/AddEffectsWeel.h"

namespace {
// Car numbers start at 1, so car 10 is index 9. Zero would wrap to a huge index, hence the range
// check in On_Car().
std::size_t at(int n) { return static_cast<std::size_t>(n - 1); }
}  // namespace

void CarManager::awake() { setCurrentWheels(1); }

void CarManager::setCurrentWheels(int n) {
    const auto& m = Car_N_M[at(n)];
    const auto& c = Car_N_C[at(n)];
    _Car_0_M_0 = m[0];
    _Car_0_M_1 = m[1];
    _Car_0_M_2 = m[2];
    _Car_0_M_3 = m[3];
    _Car_0_C_0 = c[0];
    _Car_0_C_1 = c[1];
    _Car_0_C_2 = c[2];
    _Car_0_C_3 = c[3];
}

eng::Object* CarManager::currentVisibleWheel(int i) const {
    switch (i) {
        case 0: return _Car_0_M_0;
        case 1: return _Car_0_M_1;
        case 2: return _Car_0_M_2;
        case 3: return _Car_0_M_3;
        default: return nullptr;
    }
}

eng::WheelCollider* CarManager::currentPhysicsWheel(int i) const {
    switch (i) {
        case 0: return _Car_0_C_0;
        case 1: return _Car_0_C_1;
        case 2: return _Car_0_C_2;
        case 3: return _Car_0_C_3;
        default: return nullptr;
    }
}

void CarManager::ShowModel(int n) {
    for (int k = 1; k <= kCars; ++k)
        if (eng::Object* model = car_N[at(k)]) model->setActive(k == n);
}

void CarManager::On_Car(int n) {
    if (n < 1 || n > kCars) return;
    setCurrentWheels(n);
    ShowModel(n);
    // Must follow setCurrentWheels(), or the car would still find the previous model's wheels in
    // the current set.
    if (car) car->WeelUpdate();
    saveCar = n;
    store().setInt("SaveCar", n);
    // The two trails of the model that leaves the road.
    const auto trails = scene().findAllWithTag("SkidTrail");
    if (trails.size() == 2)
        for (eng::Object* t : trails) scene().destroy(*t);
    for (eng::Object* emitter : Car_N_E[at(n)])
        if (AddEffectsWeel* e = emitter ? emitter->get<AddEffectsWeel>() : nullptr) e->onStart();
}

void CarManager::On_Save_Car() {
    if (!store().exists("SaveCar")) {
        On_Car_1();
        return;
    }
    // An out-of-range saved number stays in saveCar, but no model or wheel changes.
    saveCar = store().getInt("SaveCar");
    if (saveCar >= 1 && saveCar <= kCars) On_Car(saveCar);
}

void CarManager::remapRefs(const eng::RefRemap& r) {
    for (auto& o : car_N) r(o);
    for (auto& set : Car_N_M)
        for (auto& o : set) r(o);
    for (auto& set : Car_N_C)
        for (auto& c : set) r(c);
    for (auto& set : Car_N_E)
        for (auto& o : set) r(o);
    r(_Car_0_M_0);
    r(_Car_0_M_1);
    r(_Car_0_M_2);
    r(_Car_0_M_3);
    r(_Car_0_C_0);
    r(_Car_0_C_1);
    r(_Car_0_C_2);
    r(_Car_0_C_3);
    r(car);
}
