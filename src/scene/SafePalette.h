#pragma once
// The colour-blind-safe palette: Okabe and Ito's colours, which stay apart
// for every kind of colour blindness. One table for the HUD's bars and the
// pickups on the road, so a bar and its pickup always wear the same colour.
#include "platform/core/Ui.h"

namespace scene::safe {

inline constexpr eng::Color kBlue{0.0f, 0.447f, 0.698f, 1.0f};
inline constexpr eng::Color kReddishPurple{0.8f, 0.475f, 0.655f, 1.0f};
inline constexpr eng::Color kYellow{0.941f, 0.894f, 0.259f, 1.0f};
inline constexpr eng::Color kBluishGreen{0.0f, 0.62f, 0.451f, 1.0f};
inline constexpr eng::Color kSkyBlue{0.337f, 0.706f, 0.914f, 1.0f};
inline constexpr eng::Color kVermillion{0.835f, 0.369f, 0.0f, 1.0f};

// What each thing wears with the palette on.
inline constexpr eng::Color kMagnet = kBlue;
inline constexpr eng::Color kGhost = kReddishPurple;
inline constexpr eng::Color kX5 = kYellow;
inline constexpr eng::Color kPortal = kSkyBlue;
inline constexpr eng::Color kCoinPlus = kBluishGreen;  // the HUD's "+" beside the coins
// The red of a coin: the gem of the coin worth most, the ring and "x5" of
// a coin in the x5 look. Against gold, red fades for red-blind eyes;
// vermillion stays darker than the gold for all of them.
inline constexpr eng::Color kCoinRed = kVermillion;

}  // namespace scene::safe
