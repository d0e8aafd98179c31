#pragma once
// Icons drawn in code: smooth-edged shapes (signed distances, so they stay
// crisp at any size) for the interface's pictures. An Image whose sprite
// names one of these draws it; any other name draws a plain rectangle.
//
// Names: "coin", "magnet", "ghost", "x5", "pause", "menu", "plus", "close",
// "play", "restart", "arrow_left", "arrow_right", "chevron_down",
// "sound_on", "sound_off", "music_on", "music_off", "lock", "star", "check",
// "video", "gift", "cart", "circle", "share", "car".

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct IconImage {
    int size = 0;                    // square, size x size
    std::vector<std::uint8_t> rgba;  // straight alpha, rows top to bottom
};

bool iconExists(const std::string& name);
// Draws `name` at `size` pixels; false for an unknown name.
bool drawIcon(const std::string& name, int size, IconImage& out);

}  // namespace eng
