// The shop and the offers around the garage: the shop window with its
// discount line, free-coins block and bonus-time block; the bonus-time
// window; the mystery box window; the demo car's timers beside the garage's
// bars; and, in the lobby, the discount banner and the next-unlock banner.
// Runs after the garage, the reward windows and the lobby exist.
#include "scene/BuildScene.h"

#include "ads/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Render.h"
#include "platform/core/Time.h"
#include "platform/core/UiFocus.h"
#include "run/CoinDisplay.h"
#include "run/MenuButtonControl.h"
#include "run/MenuWindowControl.h"
#include "scene/Sounds.h"
#include "scene/WindowStyle.h"
#include "windows/BannerPromoPack.h"
#include "windows/BannerShopPack.h"
#include "windows/BonusTimeWindowControl.h"
#include "windows/CoinFreeTimer.h"
#include "windows/DemoCarTimer.h"
#include "windows/FreeCoinsShopControl.h"
#include "windows/LineShopPromoPack.h"
#include "windows/MysteryBoxWindowControl.h"
#include "windows/NoMoneyWindowControl.h"
#include "windows/RewardText.h"
#include "windows/RewardWindowControl.h"
#include "windows/ShopWindowControl.h"
#include "windows/WindowBonusTimer.h"

#include <algorithm>
#include <functional>
#include <string>

namespace scene {

namespace {

namespace st = style;
namespace colors = style::colors;
using eng::Vec2;
using st::at;
using st::centered;
using st::inset;

// The shop's panel, the same on a phone held either way; no taller than its
// rows need, so it still fits the height of a 21:9 screen.
constexpr Vec2 kShopSize{760.0, 626.0};
// Rows of the shop's body, hanging from its top.
constexpr double kPackRowH = 200.0, kRowH = 136.0, kRowGap = 14.0;

// Adds the work without a sound of its own, unlike the helper of the same name in
// BuildWindows.cpp. A handler that should click has to call ClickAudio itself, as the shop, bonus
// and no-money buttons do before their real work.
void onPress(eng::Button& b, std::function<void()> work) { b.onClick.add(std::move(work)); }

// Puts a focus scope on a window's root. Either button may be null: the mystery box passes no
// `back`, and the shop names no `first`.
void focusScope(eng::Object& root, eng::Button* back, eng::Button* first = nullptr) {
    auto& f = root.add<eng::FocusScope>();
    f.back = back;
    f.first = first;
}

// Anchor and pivot are both the top middle, and y grows upwards, so a distance from the top goes
// in as a negative offset. For example row(214, 136) fills the strip from 214 to 350 below the
// body's top edge.
st::Place row(double top, double height) { return at({0.5, 1.0}, {0.5, 1.0}, {0.0, -top}, {kShopSize.x - 2 * st::kPad, height}); }

// A pack's picture: its four items as chips, "CAR 3", "MAP 3", ...
eng::Object& packPicture(eng::Scene& s, eng::Object& parent, const std::string& name, int a, int b, const st::Place& p,
                         double chipSize = 96.0) {
    // The chips become children of this one object, so showing or hiding the pack takes its four
    // chips with it.
    eng::Object& pack = st::element(s, name, parent, p);
    // Each pair is a kind (0 car, 1 map) and a number, cars first. With the name "LinePack1" and
    // 3, 5 the chips are LinePack1Car3, LinePack1Car5, LinePack1Map3 and LinePack1Map5.
    const int items[4][2] = {{0, a}, {0, b}, {1, a}, {1, b}};
    for (int i = 0; i < 4; ++i) {
        const bool map = items[i][0] == 1;
        const std::string n = std::to_string(items[i][1]);
        // Chips run from the left edge with a gap of 8. At the default size of 96 they start at 0,
        // 104, 208 and 312 and end at 408, which is what the shop line's 412 wide place has to
        // hold.
        eng::Object& chip = st::element(s, name + (map ? "Map" : "Car") + n, pack,
                                        at({0.0, 0.5}, {0.0, 0.5}, {i * (chipSize + 8.0), 0.0}, {chipSize, chipSize}));
        st::picture(chip, "", map ? colors::kSecondary : colors::kPrimary, 18.0);
        // Icon, caption and offsets were laid out for a chip of 96 and shrink with it. The
        // banner's chip of 78 gives 0.8125, so its icon is 39 instead of 48.
        const double k = chipSize / 96.0;
        st::iconElement(s, chip.name() + "Icon", chip, at({0.5, 1.0}, {0.5, 1.0}, {0, -8 * k}, {48 * k, 48 * k}), map ? "play" : "car");
        eng::Text& t = st::textElement(s, chip.name() + "Text", chip, at({0.5, 0.0}, {0.5, 0.0}, {0, 4 * k}, {chipSize, 38 * k}),
                                       "", 24.0 * k, colors::kText, eng::TextAnchor::MiddleCenter, true);
        // The number is an argument and not part of the words, so one key serves each car or map
        // number: with "8" the pattern CAR {0} reads CAR 8.
        t.localizationKey = map ? "shop.map_n" : "shop.car_n";
        t.pattern = map ? "MAP {0}" : "CAR {0}";
        t.setArgs({n});
    }
    pack.hide();  // the pack's display shows the one on offer
    return pack;
}

// A row of the shop: a tinted well with an icon, a caption and an amount on
// the left; the offer's button and the wait's panel share the right.
struct OfferRow {
    // These stay null until offerRow fills them. They point at objects of the scene, so the struct
    // can be a local that goes away after the wiring.
    eng::Object* root = nullptr;
    eng::Button* button = nullptr;
    // Covers the same rectangle as the button, so a timer has to swap the two and not show both.
    eng::Object* waitPanel = nullptr;
    eng::Text* waitText = nullptr;
};
// Builds the look of a row and hands back the parts a timer drives. It connects no click and hides
// nothing: the caller adds the handler and decides what starts hidden.
OfferRow offerRow(eng::Scene& s, eng::Object& body, const std::string& name, double top, const std::string& icon,
                  const std::string& caption, int amount, const std::string& buttonName, const std::string& buttonIcon,
                  const std::string& buttonText) {
    OfferRow r;
    r.root = &st::element(s, name, body, row(top, kRowH));
    st::picture(*r.root, "", colors::kPanelInset, 22.0);
    st::iconElement(s, name + "Icon", *r.root, at({0.0, 0.5}, {0.0, 0.5}, {20, 0}, {72, 72}), icon, colors::kGold);
    // The caption stands on the row's middle line and the amount hangs from it: the first reaches
    // 48 up and the second 56 down, inside the 68 that half a row gives.
    st::textElement(s, name + "Caption", *r.root, at({0.0, 0.5}, {0.0, 0.0}, {108, 4}, {300, 44}), caption, 30.0,
                    colors::kTextDim, eng::TextAnchor::MiddleLeft, true);
    st::coinAmount(s, *r.root, name + "Amount", at({0.0, 0.5}, {0.0, 1.0}, {108, 0}, {170, 56}), rewardText(amount),
                   44.0);
    // One place for the idle text, the button and the wait panel, so the right side keeps its
    // shape as they change. The order of creation matters: the idle text comes first so that the
    // other two cover it.
    const st::Place right = at({1.0, 0.5}, {1.0, 0.5}, {-16, 0}, {260, st::kBigButtonH});
    // Under the offer and the wait: what shows while neither is up.
    st::textElement(s, name + "Idle", *r.root, right, "NOT YET", 30.0, colors::kTextDim, eng::TextAnchor::MiddleCenter, true);
    r.button = &st::bigButton(s, *r.root, buttonName, right, buttonIcon, buttonText, colors::kWarning);
    r.waitPanel = &st::element(s, name + "Wait", *r.root, right);
    st::picture(*r.waitPanel, "", colors::kNeutral, st::kButtonRadius);
    r.waitText = &st::textElement(s, name + "WaitText", *r.waitPanel, inset(0, 0, 0, 0), "00:00", 46.0, colors::kText,
                                  eng::TextAnchor::MiddleCenter, true);
    return r;
}

// Draws the box from its animator: the lid lifts while "OpenBox" holds and
// drops back on "CloseBox"; the tap button says what the next tap does.
class BoxLook : public eng::Behaviour<BoxLook> {
public:
    // The source of the lid's state: this class only reads the "OpenBox" flag and never sets it.
    eng::Animator* anim = nullptr;
    eng::RectTransform* lid = nullptr;
    eng::Text* label = nullptr;
    // Hidden texts the localisation service keeps in the current language.
    eng::Text* wordOpen = nullptr;
    eng::Text* wordClose = nullptr;
    // Read for countClick, which decides the word on the button.
    MysteryBoxWindowControl* box = nullptr;
    // The lid's y when down and when lifted. closedY has to match the place the lid is built at,
    // or the lid would glide on its first frames.
    double closedY = 0.0, openY = 0.0;

    void update() override {
        // Without an animator or a lid the rest is skipped, the button's word included.
        if (!anim || !lid) return;
        const double target = anim->getBool("OpenBox") ? openY : closedY;
        // Covers a share of the remaining distance each frame, so the lid starts fast and settles
        // softly. At 60 frames a second the share is about 1/6: from 124 towards 190 the first
        // step is 11, to 135.
        lid->anchoredPosition.y = eng::lerp(lid->anchoredPosition.y, target, time().deltaTime() * 10.0);
        if (label && box) {
            // Before the first counted click the button offers to open; any other count offers to
            // close.
            const eng::Text* w = box->countClick == 0 ? wordOpen : wordClose;
            // With no hidden word the label is compared with itself, so it keeps the text it has.
            const std::string& want = w ? w->text : label->text;
            // Written only on a difference, so an unchanged label is not touched each frame. As
            // the check runs each frame, a change of language in the hidden words reaches the
            // button too.
            if (label->text != want) label->text = want;
        }
    }
    // Each pointer member is passed on here; the two heights are plain numbers and need nothing. A
    // new pointer member needs its own line, or it would miss the remapping.
    void remapRefs(const eng::RefRemap& r) override {
        r(anim);
        r(lid);
        r(label);
        r(wordOpen);
        r(wordClose);
        r(box);
    }
};

// Gives null when no registry has been made yet, so its users below check before writing into it.
MenuButtonControl* registry(eng::Scene& s) { return s.findComponent<MenuButtonControl>(); }

}  // namespace

// Looks up what other builders made, builds the windows hidden or ready to be shown, then links
// both sides. A missing neighbour drops just its part: no garage means no demo timers, no lobby
// means no banners, no ad manager means no click on the free-coins button. The handlers keep
// references to components, so those must live as long as the buttons do.
void buildShop(eng::Engine& engine, const SceneOptions&, BuiltScene& out) {
    eng::Scene& s = engine.scene();
    MenuButtonControl* menu = registry(s);
    eng::Object* garageWin = st::findAny(s, "WindowMenu");
    MenuWindowControl* garage = garageWin ? garageWin->get<MenuWindowControl>() : nullptr;
    eng::Object* noMoneyWin = st::findAny(s, "WindowNoMoney");
    NoMoneyWindowControl* noMoney = noMoneyWin ? noMoneyWin->get<NoMoneyWindowControl>() : nullptr;
    eng::Object* rewardWin = st::findAny(s, "WindowReward");
    RewardWindowControl* reward = rewardWin ? rewardWin->get<RewardWindowControl>() : nullptr;
    AdsManager* ads = s.findComponent<AdsManager>();
    eng::Object* events = s.find("EventControl");
    CoinDisplay* coinDisplay = events ? events->get<CoinDisplay>() : nullptr;
    eng::KeyValueStore& store = engine.services().store();

    // One source shared by the shop, bonus-time and mystery box windows. It has its own object
    // outside them, so hiding a window does not switch its sound off.
    eng::Object& sounds = s.create("ShopSounds");
    auto& audio = sounds.add<eng::AudioSource>();
    // A flat sound: the camera's distance from this object must not change how loud it is.
    audio.spatial = false;
    const eng::ClipPtr click = sounds::clip("click");
    const eng::ClipPtr coins = sounds::clip("coin");

    // ---- The shop window, over the garage. ----
    st::WindowOptions over;
    over.layer = st::kLayerWindow + 5;
    st::WindowParts sw = st::window(s, "WindowShop", "SHOP", kShopSize, over);
    eng::Object& shopWin = *sw.root;
    auto& shop = shopWin.add<ShopWindowControl>();
    shop.menuButtonControl = menu;
    shop.rewardWindowControl = reward;
    shop.coinDisplay = coinDisplay;
    shop.audio = &audio;
    shop.click = click;
    shop.coins = coins;
    // The link goes both ways: the shop already holds the reward window, and here the reward
    // window learns of the shop.
    if (reward) reward->shopWindowControl = &shop;
    if (noMoney) noMoney->shopWindowControl = &shop;
    eng::Button& shopClose = st::closeButton(s, *sw.panel);
    onPress(shopClose, [&shop] {
        shop.ClickAudio();
        shop.ButtonClose();
    });
    eng::Object& body = *sw.body;

    // The discount line on top.
    eng::Object& lineRow = st::element(s, "LineShopPromoPack", body, row(0.0, kPackRowH));
    st::picture(lineRow, "", colors::kPanelInset, 22.0);
    auto& line = lineRow.add<LineShopPromoPack>();
    st::textElement(s, "LinePackCaption", lineRow, at({0.0, 1.0}, {0.0, 1.0}, {20, -8}, {400, 40}), "DISCOUNT PACK", 28.0,
                    colors::kGold, eng::TextAnchor::MiddleLeft, true);
    const st::Place chips = at({0.0, 0.0}, {0.0, 0.0}, {20, 16}, {412, 110});
    // Both packs take the same place and both start hidden; showing the two together would stack
    // their chips.
    line.pack1 = &packPicture(s, lineRow, "LinePack1", 3, 5, chips);
    line.pack2 = &packPicture(s, lineRow, "LinePack2", 8, 9, chips);
    // Ends 80 from the right edge to clear the hide button, which takes 8 + 64 = 72 there.
    line.textPack_old = &st::textElement(s, "LinePackOld", lineRow, at({1.0, 1.0}, {1.0, 1.0}, {-80, -8}, {200, 40}), "0", 30.0,
                                         colors::kTextDim, eng::TextAnchor::MiddleRight);
    eng::Button& lineBuy = st::bigButton(s, lineRow, "BuyPack", at({1.0, 0.0}, {1.0, 0.0}, {-16, 16}, {232, st::kBigButtonH}),
                                         "coin", "0", colors::kPrimary);
    // The new price is the buy button's own caption, so the line writes the price straight onto
    // the button.
    line.textPack_new = st::buttonText(lineBuy.object());
    eng::Button& lineHide = st::iconButton(s, lineRow, "HideBanner", at({1.0, 1.0}, {1.0, 1.0}, {-8, -8}, {64, 64}), "close");
    line.menuWindowControl = garage;
    line.menuButtonControl = menu;
    line.noMoneyWindowControl = noMoney;
    line.coinDisplay = coinDisplay;
    onPress(lineBuy, [&line, &shop] {
        shop.ClickAudio();
        line.BuyPack();
    });
    onPress(lineHide, [&line, &shop] {
        shop.ClickAudio();
        line.HideBanner();
    });
    if (garage) garage->lineShopPromoPack = &line;

    // Free coins for a video.
    const double freeTop = kPackRowH + kRowGap, bonusTop = freeTop + kRowH + kRowGap;
    // The row starts at 200 + 14 = 214 and the bonus row at 214 + 136 + 14 = 364, which puts the
    // end of the last row at 500. The amount comes from the shop's own freeCoin, so the label
    // follows that field.
    OfferRow fr = offerRow(s, body, "FreeCoinsBlock", freeTop, "video", "FREE COINS", shop.freeCoin, "ButtonFreeCoins", "video",
                           "WATCH");
    // The cooldown gets both halves of the row's right side, the button as BonusShow and the wait
    // panel as BonusHide.
    auto& coolDown = fr.root->add<CoinFreeTimer>();
    coolDown.windowCoinFreeTimerText = fr.waitText;
    coolDown.BonusShow = &fr.button->object();
    coolDown.BonusHide = fr.waitPanel;
    coolDown.adsManager = ads;
    fr.button->object().hide();  // offered only once a video is loaded
    auto& freeCoins = fr.root->add<FreeCoinsShopControl>();
    freeCoins.shopWindowControl = &shop;
    freeCoins.coinFreeTimer = &coolDown;
    // Without an ad manager the button gets no handler and stays as it was hidden above.
    if (ads) {
        ads->freeCoinsShopControl = &freeCoins;
        // The press only asks for the video; no coins are added in this handler.
        onPress(*fr.button, [ads, &shop] {
            shop.ClickAudio();
            ads->ShowRewardAd_Shop();
        });
    }

    // The hourly bonus.
    OfferRow br = offerRow(s, body, "BonusTimeBlock", bonusTop, "gift", "HOURLY BONUS", 100, "ButtonBonus", "gift", "TAKE");
    // Wired like the cooldown above, but the button's click is added further down, because it
    // needs the bonus-time window to exist.
    auto& hour = br.root->add<WindowBonusTimer>();
    hour.windowBonusTimerText = br.waitText;
    hour.BonusShow = &br.button->object();
    hour.BonusHide = br.waitPanel;

    // The shop gets the rows themselves and, below, the positions they take without the discount
    // line.
    shop.movePack = fr.root;
    shop.line2 = br.root;
    // With the discount line gone the two rows move up by one place each.
    shop.movePackUp = {0.0, 0.0};
    // One row and one gap under the first: -(136 + 14) = -150. So the free-coins row goes from
    // -214 to 0 and this one from -364 to -150, both by the same 214.
    shop.line2Up = {0.0, -(kRowH + kRowGap)};
    focusScope(shopWin, &shopClose);

    // ---- The bonus-time window. ----
    st::WindowOptions popup;
    popup.layer = st::kLayerPopup;
    st::WindowParts bw = st::window(s, "WindowBonusTime", "BONUS TIME", {560.0, 420.0}, popup);
    auto& bonus = bw.root->add<BonusTimeWindowControl>();
    bonus.menuButtonControl = menu;
    bonus.audio = &audio;
    bonus.click = click;
    bonus.coins = coins;
    st::coinAmount(s, *bw.body, "BonusTimeCoin", centered({300.0, 110.0}, {0.0, 40.0}), rewardText(bonus.bonusCoin),
                   84.0);
    eng::Button& bonusOk = st::bigButton(s, *bw.panel, "ButtonOk", st::bottomRow(0, 1), "check", "OK");
    onPress(bonusOk, [&bonus] {
        bonus.ClickAudio();
        bonus.ButtonOk();
    });
    // OK is both the way back and the first focus, so Escape takes the same path as pressing the
    // button.
    focusScope(*bw.root, &bonusOk, &bonusOk);
    // Sound, then the timer's Click, then the window. The root is captured as a copied pointer
    // because `bw` is a local that is gone by the time anyone presses; the two components are
    // captured by reference.
    onPress(*br.button, [&hour, &bonus, root = bw.root] {
        bonus.ClickAudio();
        hour.Click();
        root->show();
    });
    // WindowWiring fills only fields that are still null, so a window set here is kept and the
    // search by name is skipped.
    if (menu) menu->windowBonusTime = bw.root;
    bw.root->hide();

    // ---- The mystery box, sliding in over the no-money window. ----
    eng::Object& boxLogic = s.create("Window_MysteryBox");
    st::WindowOptions top;
    top.layer = st::kLayerPopup + 5;
    st::WindowParts mw = st::window(s, "WindowMysteryBox", "MYSTERY BOX", {560.0, 560.0}, top);
    auto& box = boxLogic.add<MysteryBoxWindowControl>();
    // The logic object itself starts at the control's startPos; the visible parts it slides are
    // collected below.
    boxLogic.setLocalPosition(box.startPos);
    box.panel = mw.root;
    // Picks the panel and the shadow out of the root's direct children; the other children stay
    // out of the slide. The names come from the window's name, so renaming the window without
    // these two would leave the list empty without any error.
    for (const char* part : {"WindowMysteryBoxPanel", "WindowMysteryBoxShadow"})
        for (eng::Object* ch : mw.root->children())
            if (ch->name() == part) box.slide.push_back(ch->get<eng::RectTransform>());
    box.menuWindowControl = garage;
    box.audio = &audio;
    // The coin clip also serves as the sound of the box opening.
    box.openBox = coins;
    eng::Object& boxArt = st::element(s, "MysteryBox", *mw.body, centered({220.0, 220.0}, {0.0, 56.0}));
    // Shared by two sides: the control gets it as animBox, and BoxLook turns its "OpenBox" flag
    // into the lid's movement.
    auto& anim = boxArt.add<eng::Animator>();
    box.mysteryBox = &boxArt;
    box.animBox = &anim;
    // Made before the box's body and lid so that it lies behind them, and hidden to begin with.
    eng::Object& car1 = st::element(s, "MysteryBoxCar1", boxArt, centered({150.0, 150.0}, {0.0, 40.0}));
    st::picture(car1, "circle", colors::kPrimary);
    st::iconElement(s, "MysteryBoxCar1Icon", car1, inset(28, 28, 28, 28), "car");
    car1.hide();
    box.car1 = &car1;
    eng::Object& boxBody = st::element(s, "MysteryBoxBody", boxArt, at({0.5, 0.0}, {0.5, 0.0}, {0, 0}, {220, 130}));
    st::picture(boxBody, "", colors::kWarning, 16.0);
    st::iconElement(s, "MysteryBoxGift", boxBody, centered({80, 80}), "gift", colors::kText);
    // Its lower edge at 124 overlaps the body, 130 high, by 6, so no gap shows while closed. At
    // 244 wide it juts out 12 on each side.
    eng::Object& lid = st::element(s, "MysteryBoxLid", boxArt, at({0.5, 0.0}, {0.5, 0.0}, {0, 124}, {244, 50}));
    st::picture(lid, "", colors::kGold, 12.0);
    // One button for both steps: it is named for closing and starts with the word OPEN, and
    // BoxLook changes the word by the click count.
    eng::Button& tapBox = st::bigButton(s, *mw.panel, "ButtonClose", st::bottomRow(0, 1), "gift", "OPEN", colors::kWarning);
    // Each tap goes to the same method, and the control tells the first from the next by its own
    // count. No click sound is added here.
    onPress(tapBox, [&box] { box.ButtonClose(); });
    auto& look = boxLogic.add<BoxLook>();
    look.anim = &anim;
    look.lid = lid.get<eng::RectTransform>();
    look.label = st::buttonText(tapBox.object());
    // Keyed as well, so the words on the button are measured in every language.
    if (look.label) look.label->localizationKey = "mystery_box.open";
    // The hidden words hold the English text until a translation replaces it. This one has the
    // button's own key, so both open with the same word.
    look.wordOpen = &st::hiddenWord(s, *mw.root, "MysteryBoxWordOpen", "OPEN", "mystery_box.open");
    look.wordClose = &st::hiddenWord(s, *mw.root, "MysteryBoxWordClose", "CLOSE", "mystery_box.close");
    look.box = &box;
    // The same 124 the lid is placed at above; change the two together.
    look.closedY = 124.0;
    // 66 above the closed place, which opens a gap of 60 over the body's top edge.
    look.openY = 190.0;
    // No button is given for Escape; the tap button just takes the first focus.
    focusScope(*mw.root, nullptr, &tapBox);
    mw.root->hide();
    if (noMoney && noMoneyWin) {
        // The no-money window's way to the box, beside its OK.
        eng::Object* panel = nullptr;
        // Looks through direct children only. If no panel has this name, the two extra buttons are
        // left out.
        for (eng::Object* ch : noMoneyWin->children())
            if (ch->name() == "WindowNoMoneyPanel") panel = ch;
        if (panel) {
            eng::Button& toBox = st::iconButton(s, *panel, "ButtonShopBox", at({0.0, 0.0}, {0.0, 0.0}, {st::kPad, st::kPad},
                                                                              {st::kIconButton, st::kIconButton}),
                                                "gift", colors::kWarning);
            onPress(toBox, [noMoney] {
                noMoney->ClickAudio();
                noMoney->ButtonShopBox();
            });
            // The shop button mirrors the box button in the opposite bottom corner, which leaves
            // the middle for OK.
            eng::Button& toShop = st::iconButton(s, *panel, "ButtonBuy", at({1.0, 0.0}, {1.0, 0.0}, {-st::kPad, st::kPad},
                                                                           {st::kIconButton, st::kIconButton}),
                                                 "cart", colors::kSecondary);
            onPress(toShop, [noMoney] {
                noMoney->ClickAudio();
                noMoney->ButtonBuy();
            });
        }
    }

    // ---- The demo car's timers beside the garage's bars. ----
    if (garage && garageWin) {
        auto& demo = garageWin->add<DemoCarTimer>();
        demo.menuWindowControl = garage;
        // Builds one small timer above the right end of a bar's holder. `text` and `go` are
        // references to pointers, so the assignments land in the DemoCarTimer's own fields; with
        // no bar, or a bar without a parent, both fields are left as they were.
        auto pill = [&](eng::Object* bar, const std::string& name, eng::Text*& text, eng::Object*& go) {
            eng::Object* holder = bar ? bar->parent() : nullptr;
            if (!holder) return;
            go = &st::element(s, name, *holder, at({1.0, 1.0}, {1.0, 0.0}, {0.0, 4.0}, {130.0, 44.0}));
            st::picture(*go, "", colors::kNeutral, 22.0);
            text = &st::textElement(s, name + "Text", *go, inset(0, 0, 0, 0), "00:00", 30.0, colors::kText,
                                    eng::TextAnchor::MiddleCenter, true);
            // Starts hidden; only its place and look are settled here.
            go->hide();
        };
        pill(garage->speedBar, "DemoCarSpeedTimer", demo.demoCarSpeedTimerText, demo.demoCarSpeedTimerGO);
        pill(garage->controlBar, "DemoCarControlTimer", demo.demoCarControlTimerText, demo.demoCarControlTimerGO);
        // On from the first closed box on, so a restart goes on counting.
        demo.setEnabled(store.getString("DemoMysteryBox") == "Stop");
        // Set only where a garage exists, since the timer itself sits on the garage's window.
        box.demoCarTimer = &demo;
    }

    // ---- In the lobby: the discount banner and the next-unlock banner. ----
    if (eng::Object* lobby = st::findAny(s, "WindowLobby")) {
        eng::Object& bannerRoot = st::element(s, "BannerPromoPack", *lobby, at({0.0, 0.5}, {0.0, 0.5}, {28, -30}, {372, 250}));
        // A second placement for a screen held upright: wide and above the middle, instead of at
        // the left edge.
        st::placeUpright(bannerRoot, centered({640, 250}, {0, 330}));
        st::picture(bannerRoot, "", colors::kPanel, st::kRadius);
        auto& banner = bannerRoot.add<BannerPromoPack>();
        st::textElement(s, "BannerPackCaption", bannerRoot, at({0.0, 1.0}, {0.0, 1.0}, {20, -10}, {272, 40}), "DISCOUNT PACK",
                        28.0, colors::kGold, eng::TextAnchor::MiddleLeft, true);
        // Four chips of 78 with gaps of 8 end at 336, inside this width of 338.
        const st::Place bchips = at({0.0, 1.0}, {0.0, 1.0}, {18, -56}, {338, 78});
        banner.pack1 = &packPicture(s, bannerRoot, "BannerPack1", 3, 5, bchips, 78.0);
        banner.pack2 = &packPicture(s, bannerRoot, "BannerPack2", 8, 9, bchips, 78.0);
        banner.textPack_old = &st::textElement(s, "BannerPackOld", bannerRoot, at({0.0, 0.0}, {0.0, 0.0}, {20, 14}, {110, 92}),
                                               "0", 30.0, colors::kTextDim, eng::TextAnchor::MiddleLeft);
        eng::Button& bannerBuy = st::bigButton(s, bannerRoot, "BuyPack", at({1.0, 0.0}, {1.0, 0.0}, {-14, 14}, {220, 92}),
                                               "coin", "0", colors::kPrimary);
        banner.textPack_new = st::buttonText(bannerBuy.object());
        eng::Button& bannerHide = st::iconButton(s, bannerRoot, "HideBanner", at({1.0, 1.0}, {1.0, 1.0}, {-8, -8}, {64, 64}), "close");
        banner.menuWindowControl = garage;
        banner.menuButtonControl = menu;
        banner.noMoneyWindowControl = noMoney;
        banner.coinDisplay = coinDisplay;
        // The banner's buttons borrow the shop's click, so they sound even though the shop window
        // is not the one being used.
        onPress(bannerBuy, [&banner, &shop] {
            shop.ClickAudio();
            banner.BuyPack();
        });
        onPress(bannerHide, [&banner, &shop] {
            shop.ClickAudio();
            banner.HideBanner();
        });
        // Lets the shop's line reach the banner that makes the same kind of offer; without a lobby
        // this link is not made.
        line.bannerPromoPack = &banner;

        eng::Object& nextRoot = st::element(s, "BannerShopPack", *lobby, at({1.0, 0.5}, {1.0, 0.5}, {-28, -30}, {380, 200}));
        st::placeUpright(nextRoot, centered({640, 200}, {0, 80}));
        st::picture(nextRoot, "", colors::kPanel, st::kRadius);
        auto& next = nextRoot.add<BannerShopPack>();
        next.menuWindowControl = garage;
        next.menuButtonControl = menu;
        st::textElement(s, "BannerNextCaption", nextRoot, at({0.0, 1.0}, {0.0, 1.0}, {20, -10}, {300, 40}), "NEXT UNLOCK", 28.0,
                        colors::kGold, eng::TextAnchor::MiddleLeft, true);
        // The number is used directly as the index, so `car` and `map` must reach index 10.
        // Entries 0 and 1 are not filled: number 1 has no picture here.
        for (std::size_t n = 2; n <= 10; ++n) {
            for (int kind = 0; kind < 2; ++kind) {
                const std::string name = (kind ? "BannerMap" : "BannerCar") + std::to_string(n);
                // All eighteen pictures, nine cars and nine maps, share this one place, so no more
                // than one is meant to show at a time.
                eng::Object& pic = st::element(s, name, nextRoot, at({0.0, 0.0}, {0.0, 0.0}, {20, 16}, {110, 110}));
                st::picture(pic, "circle", kind ? colors::kSecondary : colors::kPrimary);
                st::iconElement(s, name + "Icon", pic, inset(24, 24, 24, 24), kind ? "play" : "car");
                st::textElement(s, name + "Number", pic, at({1.0, 0.0}, {1.0, 0.0}, {6, -4}, {50, 40}), std::to_string(n), 30.0,
                                colors::kText, eng::TextAnchor::MiddleCenter, true);
                (kind ? next.map : next.car)[n] = &pic;
            }
        }
        // The speed and control icons also share a place, beside the value text, as one stands in
        // for the other.
        next.speedIcon = &st::element(s, "BannerSpeedIcon", nextRoot, at({0.0, 0.0}, {0.0, 0.0}, {146, 90}, {40, 40}));
        st::picture(*next.speedIcon, "play", colors::kGold);  // the garage's speed icon
        next.controlIcon = &st::element(s, "BannerControlIcon", nextRoot, at({0.0, 0.0}, {0.0, 0.0}, {146, 90}, {40, 40}));
        st::picture(*next.controlIcon, "check", colors::kGold);  // and its control icon
        next.textValueUpIcon = &st::textElement(s, "BannerValueUp", nextRoot, at({0.0, 0.0}, {0.0, 0.0}, {192, 84}, {80, 52}), "+2",
                                                38.0, colors::kPrimary, eng::TextAnchor::MiddleLeft, true);
        eng::Button& nextBuy = st::bigButton(s, nextRoot, "ClickButton", at({1.0, 0.0}, {1.0, 0.0}, {-16, 12}, {190, 80}), "coin",
                                             "0", colors::kWarning);
        // As with the packs, the price is the caption of the button itself.
        next.textCostPrice = st::buttonText(nextBuy.object());
        onPress(nextBuy, [&next, &shop] {
            shop.ClickAudio();
            next.ClickButton();
        });
    }

    // Runs when the report is read, not now, so it gives the values of that moment. The store and
    // both timers are held by reference and must outlive the report's use.
    out.report.add("shop", [&store, &coolDown, &hour] {
        // A wait that has run out may go below zero and is reported as 0, so -3.5 gives 0. The
        // cast gives std::max two arguments of the same type, which it needs to compile.
        return ReportObject{{"free_coins_left", std::max(0.0, static_cast<double>(coolDown.secondsLeft()))},
                            {"bonus_left", std::max(0.0, static_cast<double>(hour.secondsLeft()))},
                            {"coins_ad_free", store.getInt("CoinsAdFree")},
                            {"bonus_coins", store.getInt("BonusTimeCoinsFree")},
                            {"shop_pack1", store.getString("ShopPack1")},
                            {"shop_pack2", store.getString("ShopPack2")}};
    });
}

}  // namespace scene
