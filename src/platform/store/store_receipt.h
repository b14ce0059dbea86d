// Receipt text of the simulated purchase service, in the two-level form the game hands on:
//
//   {"Store":"SimulatedStore","TransactionID":"sim-txn-7","Payload":"<text>"}
//
// where <text> is itself JSON, {"json":"<purchase data>","signature":"<signature>"}, and the
// purchase data is JSON once more (order id, package, product id, purchase time in milliseconds
// since 1970 UTC, purchase token). The signature is a stand-in made from a hash of the purchase
// data: it proves nothing and nothing in the game verifies it. No key is involved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "platform/store/store_types.h"

namespace platform {

struct ReceiptSource {
  std::string storeName;
  std::string packageName;
  std::string productId;
  std::string transactionId;
  eng::WallTime purchaseTime{};
};

std::string BuildReceipt(const ReceiptSource& source);

// Both levels of a receipt, read back (for tests and tools).
struct ReceiptFields {
  Receipt outer;           // the outer level; its Payload is the inner JSON text
  PayloadAndroid payload;  // the inner level; its json is the purchase data text
  std::string productId;   // read from the purchase data
  std::int64_t purchaseTimeMillis = 0;
};
// False when either level is not JSON of the form above.
bool ParseReceipt(std::string_view text, ReceiptFields& out);

}  // namespace platform
