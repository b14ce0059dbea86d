// Every screen state of the game controller's machine, for the code that registers or tests
// for them.
#pragma once

#include "game/flow/game_play_state.h"
#include "game/flow/shop_state.h"
#include "game/flow/show_offline_earnings_state.h"
#include "game/flow/tutorial_states.h"
#include "game/flow/window_states.h"
