#pragma once
// The garage window, which is also the pause menu of a run: the player
// browses the ten cars and ten maps, buys them with coins, and sees the two
// stat bars that grow with everything bought. Closing it during a run puts
// the chosen (owned) car and map on the road and resumes the run.
//
// A purchase writes the balance, the item's ownership key and its stat key
// in one store transaction: a failure or a kill leaves all three as they
// were.
//
// Numbered families are arrays indexed by the car or map number (1..10;
// index 0 is unused): priceCar[N] is the price of car N, lockCar[N] its lock
// overlay, and so on.
//
// ButtonShop() opens the shop and refreshes its promo line. Buying car 2 or
// map 2 offers the rating through `rateManager` (skipped while null).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "run/MenuSoundButtons.h"
#include "run/SoundListControl.h"  // MenuSoundButtons::remapRefs needs it whole

#include <array>
#include <string>

namespace eng {
class AudioSource;
class Object;
class RectTransform;
class Text;
}  // namespace eng
class Car;
class CarAudio;
class CarManager;
class CarProgressControl;
class CoinDisplay;
class EventManager;
class GenerateControl;
class MapManager;
class MenuButtonControl;
class NoMoneyWindowControl;
class LineShopPromoPack;
class RateManager;
class WaveControl;

class MenuWindowControl : public eng::Behaviour<MenuWindowControl, MenuSoundButtons> {
public:
    static constexpr int kItems = 10;
    template <class T>
    using PerItem = std::array<T, kItems + 1>;  // by number 1..10

    // ---- tuning ----
    PerItem<int> priceCar{0, 0, 50, 100, 200, 300, 400, 500, 600, 700, 800};
    PerItem<int> priceMap{0, 0, 50, 100, 200, 300, 400, 500, 600, 700, 800};
    PerItem<int> speedCar{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};    // speed points buying car N grants
    PerItem<int> controlCar{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // control points buying map N grants
    int speedCoeff = 13;    // bar length per point
    int controlCoeff = 13;
    eng::Vec3 startPos{0.0, 1700.0, 50.0};  // the window's hidden height (FixStart)

    // ---- state ----
    int saveCar = 0;  // the car previewed in the window
    int saveMap = 0;  // the map previewed in the window
    int loadMap = 0;  // the map in use when the window last loaded the saved map
    int currentClickNextCar = 0, currentClickPrevCar = 0, currentClickNextMap = 0, currentClickPrevMap = 0;
    bool buttonClick = false;
    int bestCount = 0;
    PerItem<int> speedStateCar{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PerItem<int> controlStateCar{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int speedStateSumm = 0, controlStateSumm = 0;  // the last computed bar lengths

    // ---- scene references ----
    PerItem<eng::Object*> carPreview{};
    PerItem<eng::Object*> mapPreview{};
    PerItem<eng::Object*> lockCar{};  // lock overlays: shown while not owned
    PerItem<eng::Object*> lockMap{};
    PerItem<eng::Text*> priceCarText{};  // cars and maps 2..10
    PerItem<eng::Text*> priceMapText{};
    eng::Object* speedBar = nullptr;              // the bar object, hidden for an unowned preview
    eng::RectTransform* speedBarElement = nullptr;  // the part whose length shows the points
    eng::Text* speedText = nullptr;               // "+N": what buying the previewed car adds
    eng::Object* controlBar = nullptr;
    eng::RectTransform* controlBarElement = nullptr;
    eng::Text* controlText = nullptr;
    eng::Text* bestText = nullptr;
    eng::Object* lobbyWindow = nullptr;
    eng::AudioSource* audio = nullptr;  // the click sound
    EventManager* eventManager = nullptr;
    MenuButtonControl* menuButtonControl = nullptr;
    NoMoneyWindowControl* noMoneyWindowControl = nullptr;
    CoinDisplay* coinDisplay = nullptr;
    CarManager* carManager = nullptr;
    MapManager* mapManager = nullptr;
    Car* car = nullptr;
    WaveControl* waveControl = nullptr;
    CarAudio* carAudio = nullptr;
    GenerateControl* generateControl = nullptr;
    CarProgressControl* carProgressControl = nullptr;
    RateManager* rateManager = nullptr;
    LineShopPromoPack* lineShopPromoPack = nullptr;  // the shop's discount line
    eng::Object* windowMenu = nullptr;   // the window object FixStart hides; null: this object

    // ---- buttons ----
    void Car1_Press() {}
    void Car2_Press() { BuyCar(2); }
    void Car3_Press() { BuyCar(3); }
    void Car4_Press() { BuyCar(4); }
    void Car5_Press() { BuyCar(5); }
    void Car6_Press() { BuyCar(6); }
    void Car7_Press() { BuyCar(7); }
    void Car8_Press() { BuyCar(8); }
    void Car9_Press() { BuyCar(9); }
    void Car10_Press() { BuyCar(10); }
    void Map1_Press() {}
    void Map2_Press() { BuyMap(2); }
    void Map3_Press() { BuyMap(3); }
    void Map4_Press() { BuyMap(4); }
    void Map5_Press() { BuyMap(5); }
    void Map6_Press() { BuyMap(6); }
    void Map7_Press() { BuyMap(7); }
    void Map8_Press() { BuyMap(8); }
    void Map9_Press() { BuyMap(9); }
    void Map10_Press() { BuyMap(10); }
    void Button_PrevCar();
    void Button_NextCar();
    void Button_PrevMap();
    void Button_NextMap();
    void ButtonClose();    // closes the garage: back into the race, or to the lobby
    void ButtonRestart();  // the run back to its start, then ButtonClose
    void ButtonShop();     // opens the shop over the garage
    void ClickAudio();

    // ---- operations other windows call ----
    void LoadSaveCountCar();  // previews the saved car
    void LoadSaveCountMap();  // previews the saved map
    void LoadProgressBar();   // the two stat bars from the saved progress
    void SetBarPosition();
    void SetCarControl();
    void LoadStateLockCar();  // lock overlays of the cars
    void LoadStateLockMap();  // lock overlays of the maps
    void LoadActiveCar();
    void LoadActiveMap();
    void LoadSaveCar();
    void LoadSaveMap();
    void ReturnInRace();
    void UnlockPortal();
    void FixStart();
    void ShowWindow();
    void HideWindow();

    // The numbered purchases: car or map n in 2..10.
    void BuyCar(int n);
    void BuyMap(int n);
    // Sum of the ten speed (control) states, item 1's point included.
    int speedSum() const;
    int controlSum() const;

    void awake() override;
    void start() override;
    void onEnable() override;
    void lateUpdate() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    struct Kind;
    static const Kind& carKind();
    static const Kind& mapKind();
    void buy(const Kind& k, int n);
    void loadActive(const Kind& k);
    void loadLocks(const Kind& k);
    void browse(const Kind& k, int step);
    void showNoMoney(int missing);
    void showRateWindow();
};
