#pragma once
// Puts one of the ten car models on the road: shows its model, makes its
// wheels the current wheel set, rebinds the car's wheel records to them and
// saves the choice.

#include "platform/core/Component.h"

#include <array>

namespace eng {
class WheelCollider;
}
class Car;

class CarManager : public eng::Behaviour<CarManager> {
public:
    static constexpr int kCars = 10;

    // Per car N (index N - 1): the model (car_N), its visible wheels
    // (Car_N_M_0 .. Car_N_M_3), physics wheels (Car_N_C_0 .. Car_N_C_3) and
    // rear-wheel effect emitters (Car_N_E_2, Car_N_E_3).
    std::array<eng::Object*, kCars> car_N{};
    std::array<std::array<eng::Object*, 4>, kCars> Car_N_M{};
    std::array<std::array<eng::WheelCollider*, 4>, kCars> Car_N_C{};
    std::array<std::array<eng::Object*, 2>, kCars> Car_N_E{};

    // The current wheel set.
    eng::Object* _Car_0_M_0 = nullptr;
    eng::Object* _Car_0_M_1 = nullptr;
    eng::Object* _Car_0_M_2 = nullptr;
    eng::Object* _Car_0_M_3 = nullptr;
    eng::WheelCollider* _Car_0_C_0 = nullptr;
    eng::WheelCollider* _Car_0_C_1 = nullptr;
    eng::WheelCollider* _Car_0_C_2 = nullptr;
    eng::WheelCollider* _Car_0_C_3 = nullptr;

    Car* car = nullptr;  // the player's car
    int saveCar = 1;

    void On_Car_1() { On_Car(1); }
    void On_Car_2() { On_Car(2); }
    void On_Car_3() { On_Car(3); }
    void On_Car_4() { On_Car(4); }
    void On_Car_5() { On_Car(5); }
    void On_Car_6() { On_Car(6); }
    void On_Car_7() { On_Car(7); }
    void On_Car_8() { On_Car(8); }
    void On_Car_9() { On_Car(9); }
    void On_Car_10() { On_Car(10); }
    void On_Save_Car();

    void Car_1() { ShowModel(1); }
    void Car_2() { ShowModel(2); }
    void Car_3() { ShowModel(3); }
    void Car_4() { ShowModel(4); }
    void Car_5() { ShowModel(5); }
    void Car_6() { ShowModel(6); }
    void Car_7() { ShowModel(7); }
    void Car_8() { ShowModel(8); }
    void Car_9() { ShowModel(9); }
    void Car_10() { ShowModel(10); }

    // Current visible wheel i and physics wheel i (i = 0..3).
    eng::Object* currentVisibleWheel(int i) const;
    eng::WheelCollider* currentPhysicsWheel(int i) const;

    void awake() override;
    void remapRefs(const eng::RefRemap& r) override;

    // The numbered operations: car n in 1..10.
    void On_Car(int n);
    void ShowModel(int n);

private:
    void setCurrentWheels(int n);
};
