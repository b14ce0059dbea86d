// Test doubles for the advert code: a scripted AdsPort that records what the ad manager asks of
// the SDK and lets a test deliver the SDK's notifications by hand, and a recorder of bus events.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "game/core/event_manager.h"
#include "game/services/ads_sdk_interface.h"

namespace game::test {

class FakeAdsPort final : public AdsPort {
 public:
  using AdsPort::AdsPort;

  // What was asked, in order: "key:K", "init", "load-interstitial:U", "show-rewarded:U", ...
  std::vector<std::string> calls;
  // A load request leaves these flags alone. They rise only when the test delivers
  // InterstitialLoaded() or RewardedLoaded(), and a show drops them again, so a second show needs
  // another delivered load.
  bool interstitialReady = false;
  bool rewardedReady = false;
  float bannerHeight = 77.0f;

  std::function<void()> onInitialized;
  InterstitialCallbacks interstitial;
  RewardedCallbacks rewarded;
  BannerCallbacks banner;
  bool interstitialSubscribed = false;
  bool rewardedSubscribed = false;
  bool bannerSubscribed = false;

  // Compares whole entries, unit id included: Count("show-interstitial:INT") does not count a show
  // of another unit.
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }

  // ---- the SDK's notifications, delivered by the test ----
  void FinishInit() {
    // Calling an empty std::function throws, so the notification is skipped when nothing is
    // subscribed.
    if (onInitialized) onInitialized();
  }
  void InterstitialLoaded() {
    // The flag goes up before the callback runs, so a listener that asks IsInterstitialReady()
    // from inside onLoaded already gets true.
    interstitialReady = true;
    if (interstitial.onLoaded) interstitial.onLoaded(unit);
  }
  void RewardedLoaded() {
    rewardedReady = true;
    if (rewarded.onLoaded) rewarded.onLoaded(unit);
  }
  void BannerLoaded() {
    if (banner.onLoaded) banner.onLoaded(unit);
  }

  // ---- AdsPort ----
  void SetSdkKey(const std::string& key) override { calls.push_back("key:" + key); }
  void InitializeSdk() override { calls.push_back("init"); }
  void SubscribeInitialized(std::function<void()> fn) override {
    calls.push_back("subscribe-init");
    onInitialized = std::move(fn);
  }
  void UnsubscribeInitialized() override {
    calls.push_back("unsubscribe-init");
    onInitialized = nullptr;
  }
  void LoadInterstitial(const std::string& u) override {
    calls.push_back("load-interstitial:" + u);
  }
  // The unit id is ignored; one flag answers for whatever unit is asked about.
  bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
  void ShowInterstitial(const std::string& u) override {
    calls.push_back("show-interstitial:" + u);
    interstitialReady = false;
  }
  void SubscribeInterstitial(InterstitialCallbacks c) override {
    calls.push_back("subscribe-interstitial");
    interstitial = std::move(c);
    interstitialSubscribed = true;
  }
  void UnsubscribeInterstitial() override {
    // Drops the stored callbacks together with whatever they captured. Unlike
    // UnsubscribeInitialized(), this adds nothing to calls, so the subscribed flag is what a test
    // can check.
    interstitial = {};
    interstitialSubscribed = false;
  }
  void LoadRewarded(const std::string& u) override { calls.push_back("load-rewarded:" + u); }
  bool IsRewardedReady(const std::string&) const override { return rewardedReady; }
  void ShowRewarded(const std::string& u) override {
    calls.push_back("show-rewarded:" + u);
    rewardedReady = false;
  }
  void SubscribeRewarded(RewardedCallbacks c) override {
    calls.push_back("subscribe-rewarded");
    rewarded = std::move(c);
    rewardedSubscribed = true;
  }
  void UnsubscribeRewarded() override {
    rewarded = {};
    rewardedSubscribed = false;
  }
  void CreateBanner(const std::string& u) override { calls.push_back("create-banner:" + u); }
  void ShowBanner(const std::string& u) override { calls.push_back("show-banner:" + u); }
  void HideBanner(const std::string& u) override { calls.push_back("hide-banner:" + u); }
  void SubscribeBanner(BannerCallbacks c) override {
    calls.push_back("subscribe-banner");
    banner = std::move(c);
    bannerSubscribed = true;
  }
  void UnsubscribeBanner() override {
    banner = {};
    bannerSubscribed = false;
  }
  float BannerHeightPixels(int, int, float) const override { return bannerHeight; }

  // The id passed by the ...Loaded() helpers. It is not taken from the load request, so a test
  // that needs a certain id sets it here or calls the stored callback itself.
  std::string unit = "unit";
};

// Records every bus event with its parameters, in order.
class BusRecorder : public eng::Component {
 public:
  struct Entry {
    GameEvent event;
    EventArgs args;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> entries;

  // Expands to one listener for each value from 0 to kGameEventCount - 1, so the enum has to be
  // contiguous from 0 for the recorder to hear everything.
  void Awake() override { ListenAll(std::make_integer_sequence<int, kGameEventCount>{}); }

  int Count(GameEvent e) const {
    int n = 0;
    for (const Entry& entry : entries) n += entry.event == e;
    return n;
  }
  // The entries of these events only, in order.
  std::vector<Entry> Of(std::initializer_list<GameEvent> events) const {
    // The outer loop walks the log, so the result keeps bus order whatever the order of the list.
    // An event named twice in the list would be copied twice.
    std::vector<Entry> out;
    for (const Entry& entry : entries)
      for (GameEvent e : events)
        if (entry.event == e) out.push_back(entry);
    return out;
  }
  void Clear() { entries.clear(); }

 private:
  // The handler is given only the arguments, so the event number is baked into the template
  // parameter.
  template <int E>
  void On(const EventArgs* args) {
    // A trigger without an array arrives as a null pointer and is stored as an empty list; the log
    // does not tell the two apart.
    entries.push_back({static_cast<GameEvent>(E), args ? *args : EventArgs{}});
  }
  template <int... Es>
  void ListenAll(std::integer_sequence<int, Es...>) {
    (EventManager::StartListening(static_cast<GameEvent>(Es), Listener(this, &BusRecorder::On<Es>)),
     ...);
  }
};

// Lets a failed comparison print an entry readably: arguments 3 and 2 come out as the event name
// followed by ["3","2"].
inline std::ostream& operator<<(std::ostream& os, const BusRecorder::Entry& e) {
  os << GameEventName(e.event) << "[";
  for (std::size_t i = 0; i < e.args.size(); ++i) os << (i ? "," : "") << '"' << e.args[i] << '"';
  return os << "]";
}

}  // namespace game::test
