#pragma once
// The road's scene content: tuning values and the template makers that
// BuildRoad.cpp puts together. Every number says why it is what it is.
//
// The frame the numbers are made for: the car drives 97 to 100 km/h
// (27 to 28 units a second) on a road 33.3 wide (x from -17.1 to 16.2);
// objects are placed over x in [-16, 16], 150 to 450 ahead, so the car
// crosses one placement window (300 units) in about 11 s.

#include "platform/core/Math.h"
#include "platform/core/Ui.h"
#include "scene/WorldLayers.h"

class AddControl;
namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace scene::road_content {

// ---- The burst a bonus pickup flashes into when taken ----
// Each in its pickup's own colour; the colour-blind-safe palette swaps them
// with the pickups, so the flash never names a different pickup than the
// one just taken.
constexpr eng::Color kBurstX5{1.0f, 0.5f, 0.0f, 1.0f};
constexpr eng::Color kBurstMagnet{0.9f, 0.1f, 0.1f, 1.0f};
constexpr eng::Color kBurstGhost{0.7f, 0.9f, 1.0f, 1.0f};
constexpr eng::Color kBurstPortal{0.6f, 0.2f, 0.9f, 1.0f};

// ---- Physics layers ----
constexpr int kTrafficLayer = layers::kTraffic;  // traffic bodies: the layer the ghost switches off against the car's
// Clear zones only ever need to meet other clear zones. On a layer of their
// own they cost nothing against the ground, the car or its pick-up volumes.
constexpr int kClearZoneLayer = 10;
// Magnets and portals keep their own zones on a layer of their own, where
// the traffic meets them only through a small zone that moves nothing: so a
// car placed on a magnet or a portal gives way to it, never the other way
// round. Were they on the traffic's layer, the traffic's wide spacing zones
// and its steady re-placements through the window would knock every magnet
// and portal back ahead long before the player could reach it (measured:
// fewer than one magnet in ten minutes came within reach). Coins, decor,
// x5 coins and ghosts do not meet them: two pickups on one spot are simply
// picked up together.
constexpr int kBonusZoneLayer = 12;
constexpr double kTrafficGiveWayMargin = 1.0;  // traffic keeps this far off a magnet's or portal's zone

// ---- Traffic counts per class (the same on every map) ----
// 24 cars in the placement window: a car's blocking width is its own width
// plus the player's (about 4.5 of the 32 units of x), so about one car in
// seven lies in the player's path. With three in four of them reaching the
// player (the clear zones move the rest on), a car comes up in the lane the
// player is in every 4 to 5 s (measured), more often when the player goes
// for coins. 30 and 36 cars were tried: the extra cars mostly push each
// other out of the window, the lane fills little faster and the road gets
// cramped. Small cars are the most common, big ones the rarest, so the big
// ones stand out when they come.
constexpr int kSmall_E1 = 5;
constexpr int kSmall_E2 = 5;
constexpr int kMiddle_E3 = 4;
constexpr int kMiddle_E4 = 4;
constexpr int kBig_E6 = 3;  // class 5
constexpr int kBig_E5 = 3;  // class 6

// ---- Clear zones: who gives way to whom ----
// A zone with the handler moves the owner of any zone it touches; a zone
// without it only lets itself be found. Every re-placement lands at random
// in the window, and the window is busy (traffic recycles through it about
// twice a second), so who moves matters more than anything else here:
// - traffic and the x5 and ghost pickups push; coins and decor do not. When
//   coins pushed too, coins landing on traffic zones (half of all landings)
//   kicked the cars ahead so often that fewer than one car in ten ever
//   reached the player: the road looked busy and was empty.
// - magnets and portals push traffic and are met by it only through its
//   give-way zone (below), so traffic never knocks them back.
// Measured with the autopilot: about three cars in four placed in the
// window reach the player, a car stands in the player's lane every 4 to 5 s,
// and the autopilot crashes every few minutes (160 times in a 10-hour run);
// a player who misjudges one gap in a hundred crashes far sooner.
//
// ---- Traffic clear zone ----
// Two zones touch when the bodies are closer than twice the margin, and
// then one car is moved. So any two cars side by side (within 8 units of
// each other along the road) leave at least 4 units between them: twice the
// player's car width (1.85 to 2.1), a gap a player can aim for at full
// speed. Cars in line leave at least 8 units (0.3 s at full speed), room to
// slip through diagonally. No row of cars can close the road, since every
// gap in a row is a 4-unit gap. Wider zones spaced the traffic more but
// pushed so many cars out of the way of each other that the traffic thinned
// out (2.5 and 6: half the cars reached the player).
constexpr double kTrafficZoneSide = 2.0;
constexpr double kTrafficZoneEnd = 4.0;

// ---- Decor ----
// Two pieces of each of the six classes: twelve flat pieces over the 300
// units of the window, one every 25 units, enough to make the road feel
// lived in without hiding the traffic. Decor does not collide and gives way
// to everything: its zone (a margin of 1) only keeps traffic and pickups
// off it.
constexpr int kDecorPerClass = 2;
constexpr double kDecorZoneMargin = 1.0;

// ---- Coins ----
// 24 coins of kind 1 and 8 of kind 2 in the window: a player who steers for
// them passes a reachable coin every second or two, a player who only
// dodges still picks up a few a minute. Kind 2 is worth three times kind 1
// and is a third as common, so both kinds pay about the same over a run.
constexpr int kCoin_1 = 24;
constexpr int kCoin_2 = 8;
constexpr double kCoinRadius = 0.9;      // pick-up sphere, a little larger than the coins (1.1 and 1.4 across)
// Coins give way: a coin landing on a traffic car's zone is moved, so a coin
// is never against a car (the car's zone margin plus this radius apart).
constexpr double kCoinZoneRadius = 1.2;

// ---- Bonus pickups ----
// One of each: a pickup comes back 675 to 750 ahead after it is passed, so
// each kind offers itself about every 27 s at full speed. A bar lasts 12 s:
// a player who goes for every bonus keeps each running a good part of the
// time but not all of it, and a player who misses one waits half a minute.
constexpr int kBonusCoin = 1;
constexpr int kMagnet = 1;
constexpr int kGhost = 1;
constexpr int kPortal = 1;
constexpr double kPickupRadius = 1.3;      // pick-up sphere of the pickups (about 2.3 across, 2.5 high)
constexpr double kPickupHeight = 1.3;      // ... around their middle
constexpr double kPortalRadius = 2.6;      // the portal ring, 5 across and 5 high
constexpr double kPortalHeight = 2.5;
constexpr double kPickupZoneRadius = 2.0;  // keeps traffic a car's width away from every pickup

// ---- Player's pick-up volume (EventControl) and the magnet's reach ----
// The pick-up volume is the car's own size with a little slack, so a coin
// counts when the car visibly touches it.
const eng::Vec3 kPickupVolume{2.4, 2.5, 5.0};  // the cars are 1.85 to 2.1 wide, 3.9 to 4.8 long
// The magnet reaches 12 to either side (three quarters of the road from the
// middle) and from 4 behind to 26 ahead of the car: about one second of
// road, so coins visibly fly in from ahead and the sides.
const eng::Vec3 kMagnetZoneSize{24.0, 6.0, 30.0};
const eng::Vec3 kMagnetZoneCenter{0.0, 3.0, 11.0};

// ---- The chasing wave ----
// The wave's position is where it chases to (20 behind a slow car); its
// front face is drawn and collides 22 ahead of that point, so it reaches a
// car that has come to a stop (the car's tail is about 2.2 behind its
// centre) about five seconds after it stopped, and never touches a car that
// keeps moving at more than about 2 units a second. The wave is wider than
// the road: there is no way round it.
constexpr double kWaveFront = 22.0;
constexpr double kWaveStartZ = 40.0 - 65.0;  // 65 behind the start position

// ---- Record marker ----
constexpr double kRecordMarkerStartZ = -100.0;  // out of sight behind the start until a best is stored

// ---- Templates ----
eng::Object& makeGroundTile(eng::Scene& s);
eng::Object& makeTrafficCar(eng::Scene& s, int map, int cls, AddControl* settings);
eng::Object& makeDecor(eng::Scene& s, int map, int cls, AddControl* settings);
eng::Object& makeCoin(eng::Scene& s, int kind, AddControl* settings);
enum class Bonus { X5, Magnet, Ghost, Portal };
eng::Object& makeBonus(eng::Scene& s, Bonus kind, AddControl* settings);
eng::Object& makeWave(eng::Scene& s, eng::Object* player);

}  // namespace scene::road_content
