// PurchaseLedger: what the simulated store must remember across restarts, in one small JSON file
// of the data directory:
//
//   {"version":1,"nextTransaction":8,
//    "unconfirmed":[{"productId":"...","transactionId":"sim-txn-7","receipt":"..."}],
//    "owned":[{"productId":"...","transactionId":"...","receipt":"..."}]}
//
// `unconfirmed` holds paid purchases the game has not confirmed yet (they are delivered again at
// the next initialisation); `owned` holds bought non-consumables (they cannot be bought twice);
// `nextTransaction` keeps transaction ids unique across restarts.
//
// Promises: Save replaces the file atomically (temporary file, fsync, rename) and reports failure
// in the log while the caller keeps the values in memory. A file that cannot be read or parsed is
// moved aside to "<file>.corrupt-<n>" with an error in the log and the ledger starts empty; if it
// cannot be moved aside, Save refuses to write over it. With an empty path the ledger lives in
// memory only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct LedgerEntry {
  std::string productId;
  std::string transactionId;
  std::string receipt;
};

class PurchaseLedger {
 public:
  explicit PurchaseLedger(std::string path = "");

  // Replaces the values by the file's (see above).
  void Load();
  // True when the file now holds the values (always true in memory-only mode).
  bool Save();

  const std::string& path() const { return path_; }

  std::vector<LedgerEntry> unconfirmed;
  std::vector<LedgerEntry> owned;
  std::uint64_t nextTransaction = 1;

 private:
  void MoveAside(const std::string& why);

  std::string path_;
  bool blocked_ = false;  // an unreadable file could not be moved aside
};

}  // namespace platform
