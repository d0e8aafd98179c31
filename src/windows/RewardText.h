#pragma once
// Coin amounts in the reward texts: "+" and the number in decimal.

#include <string>

inline std::string rewardText(int coins) {
    // Built by insert: g++ 12 warns falsely (-Wrestrict) on "+" + std::string.
    std::string s = std::to_string(coins);
    s.insert(s.begin(), '+');
    return s;
}
