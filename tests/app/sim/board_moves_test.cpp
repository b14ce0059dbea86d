// A simulated player takes a rocket back from its pad only when that leads to a merge. Taking it
// back for a twin that cannot come too (capped on its pad behind a taller rocket) sends it
// straight to the pad again, and the player did that for ever instead of buying anything.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/sim/board_moves.h"

namespace board_moves_test {

TEST(BoardMoves, ARocketComesBackFromItsPadOnlyForATwinItCanMergeWith) {
  struct Case {
    const char* what;
    std::vector<int> cellPads;  // per cell: its pad, or -1 when idle
    std::set<int> reachable;
    bool takeBackCell0;
  };
  // Cell 0 is on a pad; cells 1 (and 2) hold the same level.
  const Case cases[] = {
      {"twin idle", {0, -1}, {0, 1}, true},
      {"twin idle behind a taller rocket: the drop still lands", {0, -1}, {0}, true},
      {"twin on a pad within reach", {0, 1}, {0, 1}, true},
      {"twin on a pad behind a taller rocket", {0, 1}, {0}, false},
      {"cell 0 itself behind a taller rocket", {0, -1}, {1}, false},
      {"one of two twins can come back", {0, 1, 2}, {0, 2}, true},
      {"no twin at all", {0}, {0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> twins;
    for (int i = 0; i < static_cast<int>(c.cellPads.size()); ++i) twins.push_back(i);
    const auto reachable = [&](int cell) { return c.reachable.count(cell) > 0; };
    EXPECT_EQ(sim::CanMergeAfterTakingBack(0, twins, c.cellPads, reachable), c.takeBackCell0);
  }
}

}  // namespace board_moves_test
