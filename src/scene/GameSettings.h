#pragma once
// What identifies the game to outside services, and how the local
// rewarded-video service behaves: read at start-up from the settings file
// (src/app/SettingsFile.h); these defaults stand where the file is silent.
// The rating and share windows build their store links and share texts
// from packageId, storeAppLink and storeWebAddress.

#include "ads/AdsManager.h"
#include "platform/core/RewardedVideo.h"

#include <string>

namespace scene {

struct GameSettings {
    static constexpr const char* kDefaultPackageId = "com.tarmacrun.game";
    static constexpr const char* kStoreAppPrefix = "market://details?id=";
    static constexpr const char* kStoreWebPrefix = "https://play.google.com/store/apps/details?id=";

    std::string appId = AdsManager::kDefaultAppId;
    std::string adUnitIdRewarded = AdsManager::kDefaultAdUnitIdRewarded;
    std::string packageId = kDefaultPackageId;
    std::string storeAppLink = std::string(kStoreAppPrefix) + kDefaultPackageId;
    std::string storeWebAddress = std::string(kStoreWebPrefix) + kDefaultPackageId;
    eng::RewardedVideoSettings video;
};

}  // namespace scene
