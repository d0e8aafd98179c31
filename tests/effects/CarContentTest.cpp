// What the scene gives each of the ten models and the car: without it the
// lamps, trails and speedometer would be silently missing.
#include "EffectsFixture.h"

#include "platform/core/Ui.h"
#include "vehicle/AddEffectsWeel.h"
#include "vehicle/BrakeLight.h"
#include "vehicle/FrontLight.h"
#include "vehicle/RevLights.h"
#include "vehicle/SkidTrail.h"
#include "vehicle/SpeedoMeter.h"

namespace {

using fx::CarScene;

// Counts components of type T below an object. The true flag takes in hidden objects as well,
// which matters because only the model on the road is shown and the others must be checked too.
template <class T>
std::size_t countIn(const eng::Object& o) {
    std::vector<T*> v;
    o.getAllInChildren<T>(v, true);
    return v.size();
}

TEST_F(CarScene, EveryModelHasItsLampsAndTwoTrailingRearWheels) {
    for (int n = 1; n <= CarManager::kCars; ++n) {
        SCOPED_TRACE(n);
        // Models are numbered from 1 but the arrays start at 0, so model 1 is car_N[0] and its
        // wheel emitters are Car_N_E[0].
        const std::size_t i = static_cast<std::size_t>(n - 1);
        const eng::Object& m = *manager->car_N[i];
        EXPECT_EQ(countIn<FrontLight>(m), 4u);  // two headlights, two tail lamps
        EXPECT_EQ(countIn<BrakeLight>(m), 2u);
        EXPECT_EQ(countIn<RevLights>(m), 2u);
        std::vector<CarLight*> lamps;
        m.getAllInChildren<CarLight>(lamps, true);
        for (CarLight* l : lamps) EXPECT_NE(l->object().get<eng::Light>(), nullptr) << l->object().name();
        for (eng::Object* e : manager->Car_N_E[i]) {
            auto* fx = e->get<AddEffectsWeel>();
            // The ASSERT lines end the test at a null pointer, because the checks below go through
            // it.
            ASSERT_NE(fx, nullptr) << e->name();
            ASSERT_NE(fx->WeelEffect, nullptr);
            // The emitter holds a template with the tag and the components a trail needs; the
            // trails seen on the road are copies of it, kept in WeelEffectNew.
            EXPECT_TRUE(fx->WeelEffect->isTemplate());
            EXPECT_TRUE(fx->WeelEffect->compareTag("SkidTrail"));
            EXPECT_NE(fx->WeelEffect->get<eng::TrailRenderer>(), nullptr);
            EXPECT_NE(fx->WeelEffect->get<SkidTrail>(), nullptr);
            // The emitters of every model must point at the one car on the player, since swapping
            // models does not swap the controller.
            EXPECT_EQ(fx->m_Car, control);
            EXPECT_EQ(fx->player, car);
        }
    }
}

TEST_F(CarScene, TheSpeedometerHasTheCarAndItsSlider) {
    auto* meter = scene().findComponent<SpeedoMeter>();
    ASSERT_NE(meter, nullptr);
    EXPECT_TRUE(meter->enabled());
    EXPECT_EQ(meter->m_Car, control);
    ASSERT_NE(meter->nitroSlider, nullptr);
    // Compares addresses: the slider has to be a direct child of this very meter, not of an
    // equal-looking object elsewhere.
    EXPECT_EQ(meter->nitroSlider->object().parent(), &meter->object());
}

}  // namespace
