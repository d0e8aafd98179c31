// Phase order of the scene: creation before start, frame work before
// after-frame work, hidden objects skipped, run-time copies, destroys.
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Writes an "id:phase" entry for every lifecycle call it gets, into a journal shared by the
// recorders of a test, so the order of calls across objects can be compared as one plain list. It
// overrides all of these phases, so an entry that is absent means the scene made no such call.
class Recorder : public eng::Behaviour<Recorder> {
public:
    Journal* journal = nullptr;
    std::string id;
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    // Recorders without a journal stay silent. The lookup-by-kind test relies on this: it adds
    // some to a running scene and never gives them one.
    void note(const char* what) {
        if (journal) journal->push_back(id + ":" + what);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    eng::Engine engine;
    Journal journal;
    // The journal and id are set only after the component has joined its object. Tests that check
    // the awake entry therefore add their recorders before begin(), or to a template, so that both
    // are in place when awake runs.
    Recorder& add(eng::Object& o, const std::string& id) {
        auto& r = o.add<Recorder>();
        r.journal = &journal;
        r.id = id;
        return r;
    }
    // Gives journal.size() for an entry that is absent, which compares as later than everything.
    // Check the result against the size before trusting an order.
    std::size_t indexOf(const std::string& entry) const {
        for (std::size_t i = 0; i < journal.size(); ++i)
            if (journal[i] == entry) return i;
        return journal.size();
    }
    int count(const std::string& entry) const {
        int n = 0;
        for (auto& j : journal) n += j == entry;
        return n;
    }
    void frame() { engine.frame(1.0 / 50.0); }  // exactly one physics step a frame
};

TEST_F(LifecycleTest, EveryCreationStepRunsBeforeAnyStartStep) {
    auto& a = engine.scene().create("a");
    auto& b = engine.scene().create("b");
    auto& c = engine.scene().create("c", &a);
    add(a, "a");
    add(b, "b");
    add(c, "c");
    engine.begin();
    frame();
    const std::size_t lastAwake = std::max({indexOf("a:awake"), indexOf("b:awake"), indexOf("c:awake")});
    const std::size_t firstStart = std::min({indexOf("a:start"), indexOf("b:start"), indexOf("c:start")});
    // One missing awake already pushes the maximum up to journal.size() and fails here. The
    // minimum reaches that value only if all three starts are missing, and without the second
    // check such a run would pass the comparison below.
    ASSERT_LT(lastAwake, journal.size());
    ASSERT_LT(firstStart, journal.size());
    EXPECT_LT(lastAwake, firstStart);
    // Each object's activation is announced right after its creation step.
    EXPECT_EQ(indexOf("a:enable"), indexOf("a:awake") + 1);
}

TEST_F(LifecycleTest, FrameWorkOfEveryObjectPrecedesAnyAfterFrameWork) {
    for (const char* n : {"a", "b", "c"}) add(engine.scene().create(n), n);
    engine.begin();
    frame();
    // The first frame also holds the awake, enable and start entries. Clearing them leaves a
    // steady frame, in which a phase runs through all objects before the next phase begins.
    journal.clear();
    frame();
    const Journal expected = {"a:fixed", "b:fixed", "c:fixed", "a:update", "b:update", "c:update",
                              "a:late",  "b:late",  "c:late"};
    EXPECT_EQ(journal, expected);
}

// The frame calls a component only in the phases its class overrides;
// overrides it inherits from a base count too.
class RecorderKind : public eng::Behaviour<RecorderKind, Recorder> {};
// Overrides one frame phase and no other, so its phase mask must be exactly the update bit. The
// journal is used unchecked here and has to be set before the first frame.
class UpdateOnly : public eng::Behaviour<UpdateOnly> {
public:
    Journal* journal = nullptr;
    void update() override { journal->push_back("u:update"); }
};

TEST_F(LifecycleTest, PhasesInheritedFromABaseAreStillCalled) {
    auto& o = engine.scene().create("a");
    // RecorderKind has no overrides of its own, so each "a:" entry below comes from a phase found
    // in its base. Both components sit on one object, and "a:update" precedes "u:update" because
    // this one was added first.
    auto& r = o.add<RecorderKind>();
    r.journal = &journal;
    r.id = "a";
    o.add<UpdateOnly>().journal = &journal;
    engine.begin();
    frame();
    journal.clear();
    frame();
    const Journal expected = {"a:fixed", "a:update", "u:update", "a:late"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(o.get<UpdateOnly>()->framePhases(), eng::Component::kUpdate);
}

TEST_F(LifecycleTest, HiddenObjectsAndTheirChildrenGetNoCalls) {
    auto& parent = engine.scene().create("parent");
    auto& child = engine.scene().create("child", &parent);
    auto& other = engine.scene().create("other");
    add(parent, "p");
    add(child, "c");
    add(other, "o");
    engine.begin();
    frame();
    // Hiding calls onDisable before hide() returns, for the child as well, though only the parent
    // was hidden. No frame is needed in between.
    parent.hide();
    EXPECT_EQ(count("p:disable"), 1);
    EXPECT_EQ(count("c:disable"), 1);
    EXPECT_FALSE(child.activeInHierarchy());
    journal.clear();
    frame();
    EXPECT_EQ(journal, (Journal{"o:fixed", "o:update", "o:late"}));
    parent.show();
    // The journal was cleared after the hide, so the enable calls from launch are not in these
    // counts.
    EXPECT_EQ(count("p:enable"), 1);
    EXPECT_EQ(count("c:enable"), 1);
    EXPECT_EQ(count("c:start"), 0);  // started once already, never again
}

TEST_F(LifecycleTest, ObjectHiddenAtLaunchWakesWhenFirstShown) {
    auto& o = engine.scene().create("late");
    o.hide();
    add(o, "l");
    engine.begin();
    frame();
    EXPECT_TRUE(journal.empty());
    o.show();
    // Showing an object for the first time runs awake and enable inside show(). Start waits for
    // the next frame, where it comes before the first physics step.
    EXPECT_EQ(journal, (Journal{"l:awake", "l:enable"}));
    frame();
    EXPECT_EQ(journal[2], "l:start");
    EXPECT_EQ(journal[3], "l:fixed");
}

TEST_F(LifecycleTest, RunTimeCopyWakesAtOnceAndStartsBeforeItsFirstFrame) {
    auto& tmpl = engine.scene().createTemplate("tmpl");
    add(tmpl, "t");
    auto& spawner = engine.scene().create("spawner");
    engine.begin();
    frame();
    EXPECT_TRUE(journal.empty()) << "templates never live";
    // The copy takes over the template's journal pointer and id, which is why its entries read
    // "t:". Awake and enable have run by the time instantiate returns.
    engine.scene().instantiate(tmpl, {0, 0, 10});
    EXPECT_EQ(journal, (Journal{"t:awake", "t:enable"}));
    frame();
    EXPECT_EQ(journal, (Journal{"t:awake", "t:enable", "t:start", "t:fixed", "t:update", "t:late"}));
    (void)spawner;
}

TEST_F(LifecycleTest, DisabledComponentSkipsStartUntilEnabled) {
    auto& o = engine.scene().create("o");
    auto& r = add(o, "r");
    r.setEnabled(false);
    engine.begin();
    frame();
    EXPECT_EQ(journal, (Journal{"r:awake"}));  // created even while disabled
    // Only the enable and start steps were held back, so awake is not repeated now. Start follows
    // in the next frame, ahead of that frame's work.
    r.setEnabled(true);
    frame();
    EXPECT_EQ(journal, (Journal{"r:awake", "r:enable", "r:start", "r:fixed", "r:update", "r:late"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameWithChildren) {
    auto& a = engine.scene().create("a");
    auto& child = engine.scene().create("kid", &a);
    add(a, "a");
    add(child, "k");
    engine.begin();
    frame();
    journal.clear();
    // The object is only marked here. It and its child still get a full frame of work, then go one
    // object at a time, parent first, each with disable before destroy.
    engine.scene().destroy(a);
    EXPECT_EQ(engine.scene().find("a"), &a) << "still there until the frame ends";
    frame();
    EXPECT_EQ(journal, (Journal{"a:fixed", "k:fixed", "a:update", "k:update", "a:late", "k:late", "a:disable",
                                "a:destroy", "k:disable", "k:destroy"}));
    EXPECT_EQ(engine.scene().find("a"), nullptr);
    EXPECT_EQ(engine.scene().find("kid"), nullptr);
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    auto& o = engine.scene().create("trail");
    engine.begin();
    // The reference turns false once the object is gone, so it can be tested after the destroy,
    // when using o itself would not be valid.
    eng::ObjectRef ref(&o);
    // The delay counts the game time given to frame(). At 0.02 s a frame, 24 frames reach 0.48 s
    // and the object stays; the 25th reaches 0.50 s, and meeting the delay exactly is enough.
    engine.scene().destroy(o, 0.5);
    for (int i = 0; i < 24; ++i) frame();  // 0.48 s
    EXPECT_TRUE(ref);
    frame();  // 0.50 s
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindsByExactNameAndTagOnlyWhileActive) {
    auto& a = engine.scene().create("Player Score");
    auto& b = engine.scene().create("PlayerScore");
    a.setTag("Coin1");
    b.setTag("Coin1");
    engine.begin();
    EXPECT_EQ(engine.scene().find("Player Score"), &a);
    EXPECT_EQ(engine.scene().find("PlayerScore"), &b);
    EXPECT_EQ(engine.scene().find("playerscore"), nullptr);
    EXPECT_EQ(engine.scene().findAllWithTag("Coin1").size(), 2u);
    b.hide();
    EXPECT_EQ(engine.scene().find("PlayerScore"), nullptr);
    EXPECT_EQ(engine.scene().findAllWithTag("Coin1"), (std::vector<eng::Object*>{&a}));
    // Renaming must take effect in lookups at once: the old name stops matching and the new one
    // matches with no frame in between.
    a.setName("Renamed");
    EXPECT_EQ(engine.scene().find("Player Score"), nullptr);
    EXPECT_EQ(engine.scene().find("Renamed"), &a);
}

TEST_F(LifecycleTest, ComponentsFoundOnChildrenAndParents) {
    auto& root = engine.scene().create("root");
    auto& mid = engine.scene().create("mid", &root);
    auto& leaf = engine.scene().create("leaf", &mid);
    // The one recorder sits in the middle, so it is found downwards from the root and upwards from
    // the leaf, but not downwards from the leaf. The scene was never begun, so these lookups do
    // not depend on awake.
    auto& r = add(mid, "m");
    EXPECT_EQ(root.getInChildren<Recorder>(), &r);
    EXPECT_EQ(leaf.getInParent<Recorder>(), &r);
    EXPECT_EQ(leaf.getInChildren<Recorder>(), nullptr);
    mid.hide();
    EXPECT_EQ(root.getInChildren<Recorder>(), nullptr);
    // Passing true includes hidden objects, which the plain call skips.
    EXPECT_EQ(root.getInChildren<Recorder>(true), &r);
}

// A component's frame work may show, hide, enable or disable others. Those
// later in scene order see the change in the same phase, those earlier in
// the next frame; one that comes back takes its old place in the order.
class Switcher : public eng::Behaviour<Switcher> {
public:
    Journal* journal = nullptr;
    std::function<void()> onUpdate;
    void update() override {
        journal->push_back("s:update");
        // The callback is still empty during each case's warm-up frame, and calling an empty
        // std::function would throw.
        if (onUpdate) onUpdate();
    }
};

TEST_F(LifecycleTest, ChangesMadeDuringAPhaseTakeEffectInSceneOrder) {
    struct Case {
        const char* name;
        bool startHidden;  // c
        // What the switcher (between a and c in scene order) does in frame k.
        std::function<void(int k, Recorder& a, eng::Object& c)> act;
        std::vector<Journal> frames;  // the frame work of frames 0, 1, ...
    };
    const std::vector<Case> cases = {
        {"hide the one ahead", false,
         [](int k, Recorder&, eng::Object& c) {
             // c comes after the switcher, so it loses its update in this very frame and leaves
             // only the disable entry.
             if (k == 0) c.hide();
         },
         {{"a:update", "s:update", "c:disable"}, {"a:update", "s:update"}}},
        {"show the one ahead", true,
         [](int k, Recorder&, eng::Object& c) {
             // c's turn has not come yet when it is shown, so it is enabled and updated within the
             // same frame.
             if (k == 0) c.show();
         },
         {{"a:update", "s:update", "c:enable", "c:update"}, {"a:update", "s:update", "c:update"}}},
        {"disable then enable the one behind", false,
         [](int k, Recorder& a, eng::Object&) {
             // Disables a in frame 0 and enables it in frame 1. Its turn has passed both times: it
             // still updates in frame 0, gets only the enable call in frame 1, and is back in
             // first place in frame 2.
             if (k < 2) a.setEnabled(k == 1);
         },
         {{"a:update", "s:update", "a:disable", "c:update"},
          {"s:update", "a:enable", "c:update"},
          {"a:update", "s:update", "c:update"}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case gets its own engine, so hidden or disabled components do not carry over to the
        // next case.
        eng::Engine e;
        Journal j;
        auto& oc = e.scene().create("c");
        auto& os = e.scene().create("s");
        auto& oa = e.scene().create("a");
        // Scene order is the order components join, not objects.
        auto& a = oa.add<Recorder>();
        auto& s = os.add<Switcher>();
        auto& c = oc.add<Recorder>();
        a.journal = &j, a.id = "a";
        c.journal = &j, c.id = "c";
        s.journal = &j;
        e.begin();
        e.frame(1.0 / 50.0);
        // Hiding c after the warm-up frame means it has already started, so showing it later gives
        // c:enable without awake or start.
        if (tc.startHidden) oc.hide();
        int k = 0;
        // k is captured by reference, so the action sees the loop's current frame number. Setting
        // the callback after the warm-up frame keeps the action for frame 0 from running too
        // early.
        s.onUpdate = [&] { tc.act(k, a, oc); };
        for (; k < static_cast<int>(tc.frames.size()); ++k) {
            j.clear();
            e.frame(1.0 / 50.0);
            // Keeps the update, enable and disable entries. Physics and after-frame entries would
            // only clutter the order this test is about.
            Journal work;
            for (auto& x : j)
                if (x.find(":fixed") == std::string::npos && x.find(":late") == std::string::npos) work.push_back(x);
            EXPECT_EQ(work, tc.frames[static_cast<std::size_t>(k)]) << "frame " << k;
        }
    }
}

// Scene-wide lookup by kind: the first shown one in scene order, a derived
// kind counting as its base, whatever joined or left since the last ask.
TEST_F(LifecycleTest, FindsComponentsByKindAsTheyComeAndGo) {
    eng::Scene& s = engine.scene();
    auto& hidden = s.create("hidden");
    auto& first = add(hidden, "h");
    hidden.hide();
    auto& o1 = s.create("o1");
    engine.begin();
    EXPECT_EQ(s.findComponent<Recorder>(), nullptr) << "the only one is hidden";
    EXPECT_EQ(s.findComponent<UpdateOnly>(), nullptr);
    auto& kind = o1.add<RecorderKind>();  // joins after the first ask
    EXPECT_EQ(s.findComponent<Recorder>(), &kind);
    hidden.show();
    // This recorder joined before the other, and hiding it did not cost it that place.
    EXPECT_EQ(s.findComponent<Recorder>(), &first) << "earlier in scene order";
    EXPECT_EQ(s.findComponents<Recorder>(), (std::vector<Recorder*>{&first, &kind}));
    EXPECT_EQ(s.findComponents<RecorderKind>(), (std::vector<RecorderKind*>{&kind}));
    auto& tmpl = s.createTemplate("t");
    tmpl.add<RecorderKind>();
    EXPECT_EQ(s.findComponents<Recorder>().size(), 2u) << "templates never live";
    auto& copy = s.instantiate(tmpl, {0, 0, 0});
    auto* copied = copy.get<RecorderKind>();
    EXPECT_EQ(s.findComponents<RecorderKind>(), (std::vector<RecorderKind*>{&kind, copied}));
    hidden.removeComponent(first);
    s.destroy(o1);
    // destroy(o1) takes effect only at the end of a frame, so the lookups have to wait for this
    // one. The copy is then the only recorder left.
    frame();
    EXPECT_EQ(s.findComponents<Recorder>(), (std::vector<Recorder*>{copied}));
    EXPECT_EQ(s.findComponent<Recorder>(), copied);
}

// The physics catch-up: 60 frames a second give 50 steps a second, and a
// frame that took far too long runs at most the capped number of steps.
TEST(FixedStep, StepsFollowGameTimeAndAreCapped) {
    eng::Engine engine;
    engine.begin();
    // One second at 0.02 s a step gives 50 steps, so ten of these 60 frames run no physics step.
    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60.0);
    EXPECT_EQ(engine.services().time.fixedStepCount(), 50u);
    engine.frame(2.0);  // a hitch of two seconds
    // The cap is five steps, so the count goes from 50 to 55. Game time advances by 5 x 0.02 = 0.1
    // s to 1.1 s, not by the two seconds passed in.
    EXPECT_EQ(engine.services().time.fixedStepCount(), 55u);
    EXPECT_NEAR(engine.services().time.time(), 1.1, 1e-9) << "game time runs slow after the hitch";
    // If the remaining 1.9 s were still owed, this frame would run up to the cap again instead of
    // a single step.
    engine.frame(1.0 / 50.0);
    EXPECT_EQ(engine.services().time.fixedStepCount(), 56u) << "the backlog was dropped";
}

}  // namespace
