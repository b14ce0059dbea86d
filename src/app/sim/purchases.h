// Purchases as a player makes them, each booked in the ledger by what it really gave: a rocket
// counts when one more stands on the board afterwards, coins and crystals by what they cost.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/sim/ledger.h"

namespace sim {

class Player;

// Presses `target`, which should give one rocket, and books it as got by `way` for what the
// coins and crystals went down by. Waits out an advert the press started. True when a rocket came.
// `row`: the row of the rocket shop's list the button is on (-1: not in a list).
bool TakeRocketWith(Player& player, const nlohmann::json& state, const std::string& target,
                    Way way, int row = -1);
// The buy button, when its rocket is affordable and a cell is free.
bool BuyDefault(Player& player, const nlohmann::json& state);
// Row `row` of the open rocket shop for coins.
bool BuyShopRow(Player& player, const nlohmann::json& state, int row);
// The next level of booster `type` ("Laser", "Rocket", "Earning") in the open boosters shop.
bool BuyBooster(Player& player, const nlohmann::json& state, const std::string& type);
// Presses an offline-earnings button that pays `multiplier` times the reward.
void CollectOfflineWith(Player& player, const nlohmann::json& state, const std::string& target,
                        int multiplier);
// Presses an advert boost button; true when the boost runs afterwards.
bool TakeBoost(Player& player, const std::string& button, const char* boostField);
// Taps the castle with the laser; books what the shot paid.
void FireLaser(Player& player, const nlohmann::json& state);
// Lets an advert on screen play to its end.
void SitThroughAdvert(Player& player);

}  // namespace sim
