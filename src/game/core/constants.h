// Constants: string keys and names shared across the game (resource names, sound names,
// preference keys). Some are declared for completeness and read by nothing yet.
#pragma once

namespace game {

struct Constants {
  Constants() = delete;

  static constexpr const char* PREFS_KEY_LAST_SEEN_INTERSTITIAL = "last_seen_interstitial";
  static constexpr const char* INAPP_LEVEL_COMPLETE_REWARD = "level_complete_reward";
  static constexpr const char* PATH_BOOSTER_GAME_DATA = "BoosterGameData";
  static constexpr const char* PATH_ROCKET_GAME_DATA = "RocketGameData";
  static constexpr const char* ASSET_TEXT_VERSION = "version";

  static constexpr const char* SOUND_CLICK = "Click";
  static constexpr const char* SOUND_MERGE = "Merge";
  static constexpr const char* SOUND_ZAP = "Zap";
  static constexpr const char* SOUND_HIT = "Hit";
  static constexpr const char* SOUND_BIG_EXPLOSION = "BigExplosion";
  static constexpr const char* SOUND_RELEASE = "Release";
  static constexpr const char* SOUND_10 = "10";
  static constexpr const char* SOUND_LAUNCH = "Launch";
};

}  // namespace game
