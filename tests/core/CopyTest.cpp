// Copies of templates: children, components and references inside the copy.
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace {

// Has one pointer for each case a copy must tell apart. Pointers have to be passed to the remapper
// to be redirected; the plain number is left out, as it is simply copied.
class Holder : public eng::Behaviour<Holder> {
public:
    eng::Object* body = nullptr;      // a child of the template
    eng::Object* outside = nullptr;   // an object outside the template
    Holder* sibling = nullptr;        // a component inside the template
    int tuning = 0;
    void remapRefs(const eng::RefRemap& r) override {
        r(body);
        r(outside);
        r(sibling);
    }
};

TEST(Copy, ReferencesIntoTheTemplatePointIntoTheCopy) {
    eng::Engine engine;
    auto& scene = engine.scene();
    auto& player = scene.create("Player");
    auto& tmpl = scene.createTemplate("coin");
    tmpl.setTag("Coin1");
    tmpl.setLayer(3);
    auto& body = scene.createTemplate("Body", &tmpl);
    body.setLocalPosition({0, 1, 0});
    auto& zone = scene.createTemplate("NoGoodZone", &tmpl);
    zone.hide();
    auto& h = tmpl.add<Holder>();
    auto& h2 = zone.add<Holder>();
    h.body = &body;
    h.outside = &player;
    h.sibling = &h2;
    h.tuning = 7;
    engine.begin();

    // The copy is placed at (3, 0, 200) and turned 90 degrees about the vertical axis. The child's
    // offset (0, 1, 0) lies on that axis, so the turn does not move it and it ends at (3, 1, 200).
    auto& copy = scene.instantiate(tmpl, {3, 0, 200}, eng::quatFromEuler({0, 90, 0}));
    auto* ch = copy.get<Holder>();
    ASSERT_NE(ch, nullptr);
    ASSERT_EQ(copy.childCount(), 2u);
    EXPECT_EQ(ch->body, copy.child(0));
    // The player is not part of the template, so this pointer must come through the remapping
    // unchanged.
    EXPECT_EQ(ch->outside, &player);
    EXPECT_EQ(ch->sibling, copy.child(1)->get<Holder>());
    EXPECT_EQ(ch->tuning, 7);
    EXPECT_EQ(copy.tag(), "Coin1");
    EXPECT_EQ(copy.layer(), 3);
    EXPECT_FALSE(copy.child(1)->activeSelf()) << "hidden children stay hidden";
    // The child keeps its local pose under the copy's world pose.
    const eng::Vec3 p = copy.child(0)->position();
    EXPECT_NEAR(p.x, 3.0, 1e-9);
    EXPECT_NEAR(p.y, 1.0, 1e-9);
    EXPECT_NEAR(p.z, 200.0, 1e-9);
    // The template itself is untouched and never found.
    EXPECT_EQ(h.body, &body);
    // The template carries the tag as well, so a count of 2 would mean that searches see
    // templates.
    EXPECT_EQ(scene.findAllWithTag("Coin1").size(), 1u);
}

TEST(Copy, TwoCopiesAreIndependent) {
    eng::Engine engine;
    auto& tmpl = engine.scene().createTemplate("car");
    auto& part = engine.scene().createTemplate("part", &tmpl);
    tmpl.add<Holder>().body = &part;
    engine.begin();
    auto& a = engine.scene().instantiate(tmpl, {0, 0, 0});
    auto& b = engine.scene().instantiate(tmpl, {5, 0, 0});
    // Without remapping, both holders would still point at the template's part and compare equal.
    EXPECT_NE(a.get<Holder>()->body, b.get<Holder>()->body);
    // Moving one copy's part through its holder must leave the other's at the origin.
    a.get<Holder>()->body->setLocalPosition({1, 1, 1});
    EXPECT_EQ(b.child(0)->localPosition(), eng::Vec3(0.0));
}

}  // namespace
