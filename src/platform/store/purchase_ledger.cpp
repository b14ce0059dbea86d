/*
 * Keeps the unconfirmed and owned purchases and the next transaction number in a JSON file. Load
 * replaces what is in memory with the file's contents, and Save replaces the whole file with what
 * is in memory, so Load has to come first. A file that Load cannot use is renamed out of the way;
 * if that fails too, blocked_ makes Save refuse until another Load clears it. An empty path keeps
 * everything in memory, and Save then reports success.
 */
#include "platform/store/purchase_ledger.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/file_io.h"
#include "engine/json_limits.h"
#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace platform {
namespace {

constexpr const char* kTag = "STORE SERVICE: ";

nlohmann::json ToJson(const std::vector<LedgerEntry>& entries) {
  nlohmann::json out = nlohmann::json::array();
  for (const LedgerEntry& e : entries)
    out.push_back(
        {{"productId", e.productId}, {"transactionId", e.transactionId}, {"receipt", e.receipt}});
  return out;
}

// Reads one list; entries without a product id are useless to anyone and are logged and skipped.
bool ReadEntries(const nlohmann::json& doc, const char* key, const std::string& path,
                 std::vector<LedgerEntry>& out) {
  auto it = doc.find(key);
  // A missing list counts as empty; only a key holding something other than an array rejects the
  // document.
  if (it == doc.end()) return true;
  if (!it->is_array()) return false;
  for (const nlohmann::json& e : *it) {
    LedgerEntry entry;
    if (e.is_object()) {
      auto field = [&](const char* name, std::string& dst) {
        auto f = e.find(name);
        // A missing field or one of another type stays empty, which for productId gets the entry
        // skipped below.
        if (f != e.end() && f->is_string()) dst = f->get<std::string>();
      };
      field("productId", entry.productId);
      field("transactionId", entry.transactionId);
      field("receipt", entry.receipt);
    }
    if (entry.productId.empty()) {
      eng::Log::Error(StoreServiceLog::LedgerEntryRefused,
                      std::string(kTag) + "an entry of \"" + key + "\" in " + path +
                          " has no product id; skipped: " +
                          e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      continue;
    }
    out.push_back(std::move(entry));
  }
  return true;
}

}  // namespace

PurchaseLedger::PurchaseLedger(std::string path) : path_(std::move(path)) {}

void PurchaseLedger::Load() {
  // Reset before anything can return early, so every failure below leaves an empty ledger rather
  // than the previous contents.
  unconfirmed.clear();
  owned.clear();
  nextTransaction = 1;
  blocked_ = false;
  if (path_.empty()) return;
  eng::RemoveStaleTemporaries(path_);
  std::string text, error;
  switch (eng::ReadTextFile(path_, text, error)) {
    case eng::ReadStatus::Missing:
      // No file yet is a normal start: blocked_ stays false, so the first Save may create it.
      return;
    case eng::ReadStatus::Failed:
      MoveAside(error);
      return;
    case eng::ReadStatus::Ok:
      break;
  }
  nlohmann::json doc;
  if (!eng::ParseBoundedJson(text, doc, error)) {
    MoveAside("the text " + error);
    return;
  }
  if (!doc.is_object()) {
    MoveAside("not a JSON object");
    return;
  }
  // Both lists are read into locals first, so a bad "owned" cannot leave "unconfirmed" half of the
  // file loaded.
  std::vector<LedgerEntry> u, o;
  if (!ReadEntries(doc, "unconfirmed", path_, u) || !ReadEntries(doc, "owned", path_, o)) {
    MoveAside("\"unconfirmed\" and \"owned\" must be arrays");
    return;
  }
  unconfirmed = std::move(u);
  owned = std::move(o);
  // A missing, negative or fractional number leaves the counter at 1, and a stored 0 is raised to
  // 1.
  if (auto it = doc.find("nextTransaction"); it != doc.end() && it->is_number_unsigned())
    nextTransaction = std::max<std::uint64_t>(1, it->get<std::uint64_t>());
}

// Renames the file to the first free name: with ".corrupt-1" taken it becomes ".corrupt-2", so
// earlier copies are kept. Only one rename is tried; if it fails, or all 999 names are taken,
// saving is blocked so the unreadable file survives.
void PurchaseLedger::MoveAside(const std::string& why) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = path_ + ".corrupt-" + std::to_string(n);
    if (std::filesystem::exists(aside, ec)) continue;
    std::filesystem::rename(path_, aside, ec);
    if (!ec) {
      eng::Log::Error(StoreServiceLog::LedgerUnreadableKeptAside,
                      std::string(kTag) + "cannot read " + path_ + " (" + why +
                          "); kept aside as " + aside + ", starting with no saved purchases");
      return;
    }
    break;
  }
  blocked_ = true;
  eng::Log::Error(StoreServiceLog::LedgerUnreadableNotMoved,
                  std::string(kTag) + "cannot read " + path_ + " (" + why +
                      ") nor move it aside; it will not be overwritten");
}

bool PurchaseLedger::Save() {
  if (path_.empty()) return true;
  if (blocked_) {
    eng::Log::Error(StoreServiceLog::NotSavingOverUnreadable,
                    std::string(kTag) + "not saving over the unreadable " + path_ +
                        "; purchases kept in memory");
    return false;
  }
  const nlohmann::json doc = {{"version", 1},
                              {"nextTransaction", nextTransaction},
                              {"unconfirmed", ToJson(unconfirmed)},
                              {"owned", ToJson(owned)}};
  std::error_code ec;
  const auto dir = std::filesystem::path(path_).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  std::string error;
  // The replace handler substitutes bytes that are not valid UTF-8; the default one would throw
  // out of Save.
  const std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!eng::WriteFileAtomically(path_, text, error)) {
    eng::Log::Error(
        StoreServiceLog::LedgerSaveFailed,
        std::string(kTag) + "cannot save " + path_ + ": " + error + "; purchases kept in memory");
    return false;
  }
  return true;
}

}  // namespace platform
