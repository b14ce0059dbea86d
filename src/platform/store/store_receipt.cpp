/*
 * Builds the simulated store's nested receipt text and takes it apart again. Each level is
 * serialised to a string before it becomes a field of the next, so building goes from the purchase
 * data outwards and parsing goes from the outer object inwards. Both token and signature are
 * hashes of the content, so equal input gives an equal receipt.
 */
#include "platform/store/store_receipt.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

// FNV-1a: xor first, then multiply, with unsigned overflow wrapping modulo 2^64. The unsigned char
// keeps bytes above 0x7f from being sign-extended into the upper bits.
std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string Hex(std::uint64_t v) {
  // Sixteen zero-padded digits plus the terminating null.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Receipts are built from our own ids, but a product id may come from automation: never let a
// stray byte turn into an exception.
std::string Dump(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string BuildReceipt(const ReceiptSource& source) {
  const std::int64_t millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(source.purchaseTime.time_since_epoch())
          .count();
  const std::string data = Dump(nlohmann::json{
      {"orderId", source.transactionId},
      {"packageName", source.packageName},
      {"productId", source.productId},
      {"purchaseTime", millis},
      {"purchaseToken", "token-" + Hex(Fnv1a(source.transactionId + "/" + source.productId))},
  });
  // The hash covers the exact text stored under "json", so `data` must not be serialised anew
  // between the two uses.
  const std::string payload =
      Dump(nlohmann::json{{"json", data}, {"signature", "simulated-" + Hex(Fnv1a(data))}});
  return Dump(nlohmann::json{
      {"Store", source.storeName}, {"TransactionID", source.transactionId}, {"Payload", payload}});
}

bool ParseReceipt(std::string_view text, ReceiptFields& out) {
  // With exceptions switched off, malformed text yields a discarded value, which is not an object
  // and so fails the next check.
  const auto outer = nlohmann::json::parse(text, nullptr, false);
  if (!outer.is_object()) return false;
  auto str = [](const nlohmann::json& j, const char* key, std::string& dst) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    dst = it->get<std::string>();
    return true;
  };
  // Filled locally and moved out at the end, so a failed parse leaves the caller's `out` as it
  // was.
  ReceiptFields r;
  if (!str(outer, "Store", r.outer.Store) ||
      !str(outer, "TransactionID", r.outer.TransactionID) ||
      !str(outer, "Payload", r.outer.Payload))
    return false;
  const auto inner = nlohmann::json::parse(r.outer.Payload, nullptr, false);
  if (!inner.is_object() || !str(inner, "json", r.payload.json) ||
      !str(inner, "signature", r.payload.signature))
    return false;
  const auto data = nlohmann::json::parse(r.payload.json, nullptr, false);
  if (!data.is_object() || !str(data, "productId", r.productId)) return false;
  // The time is optional: when absent or not an integer it stays 0 and the receipt still parses.
  if (auto it = data.find("purchaseTime"); it != data.end() && it->is_number_integer())
    r.purchaseTimeMillis = it->get<std::int64_t>();
  out = std::move(r);
  return true;
}

}  // namespace platform
