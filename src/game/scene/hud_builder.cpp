#include "game/scene/hud_builder.h"

#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "game/scene/ad_boost_builder.h"
#include "game/scene/icon_names.h"
#include "game/scene/ui_factory.h"
#include "game/ui/booster_cheker.h"
#include "game/ui/booster_panel.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/refusal_shake.h"
#include "game/ui/ui_banner_safe_area_panel.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_notch_panel.h"

namespace game::scene {

namespace {

using eng::GameObject;
using eng::Transform;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

// A counter chip: dark pill, an icon at its left end, the number beside it.
ui::BarParts Counter(eng::Engine& engine, Transform* parent, const std::string& name,
                     const std::string& iconSprite, glm::vec4 iconColor, glm::vec2 size,
                     bool animated) {
  ui::BarStyle style;
  style.size = size;
  style.animated = animated;
  ui::BarParts bar = ui::MakeBar(engine, parent, name, style);
  GameObject* icon = ui::Panel(engine, &bar.object->transform(), "icon", iconColor, iconSprite,
                               {size.y * 0.9f, size.y * 0.9f});
  ui::Place(RectOf(icon), {0, 0.5f}, {0.5f, 0.5f}, {size.y * 0.9f, size.y * 0.9f},
            {size.y * 0.45f, 0});
  icon->GetComponent<eng::Image>()->raycastTarget = false;
  ui::Stretch(RectOf(bar.label->gameObject()), eng::Padding{size.y, 24, 0, 0});
  return bar;
}

GameObject* BuildHeader(eng::Engine& engine, Transform* hud, InGameUI* in) {
  GameObject* header = ui::Group(engine, hud, "HeaderPanel");
  ui::TopStrip(RectOf(header), 300.0f);
  Transform* h = &header->transform();

  ui::BarParts crystals =
      Counter(engine, h, "crystalBar", icons::kCrystal, palette::kTextLight, {290, 96}, true);
  ui::Place(RectOf(crystals.object), {0, 1}, {0, 1}, {290, 96}, {30, -40});
  // The "+" sits on the chip's right end and opens the crystal shop.
  ui::ButtonParts plus = ui::MakeIconButton(engine, &crystals.object->transform(),
                                            "btnCrystalsShop", "plus", palette::kBuy, 80.0f);
  ui::Place(RectOf(plus.object), {1, 0.5f}, {0.5f, 0.5f}, {80, 80}, {-48, 0});
  ui::Stretch(RectOf(crystals.label->gameObject()), eng::Padding{96, 90, 0, 0});

  // The coins and the damage per second sit a little right of the middle: between the crystal
  // chip and the level badge with room on both sides down to 9:21 screens (942 canvas units).
  constexpr float kMiddleColumn = 20.0f;
  ui::BarParts coins = Counter(engine, h, "coinsBar", "coin", palette::kCoin, {300, 96}, false);
  ui::Place(RectOf(coins.object), {0.5f, 1}, {0.5f, 1}, {300, 96}, {kMiddleColumn, -40});
  auto* animator = coins.object->AddComponent<eng::Animator>();

  ui::BarStyle dpsStyle;
  dpsStyle.size = {300, 64};
  dpsStyle.fontSize = font::kSmall;
  dpsStyle.suffix = " /s";
  ui::BarParts dps = ui::MakeBar(engine, h, "dpsBar", dpsStyle);
  ui::Place(RectOf(dps.object), {0.5f, 1}, {0.5f, 1}, {300, 64}, {kMiddleColumn, -150});
  // While the damage boost runs the figure moves left, making room for the boost mark.
  GameObject* on = eng::CreateUiObject(engine, "posBoosterOn", &dps.object->transform());
  GameObject* off = eng::CreateUiObject(engine, "posBoosterOff", &dps.object->transform());
  ui::Stretch(RectOf(on));
  ui::Stretch(RectOf(off));
  RectOf(on)->anchoredPosition = {-24, 0};
  dps.bar->posBoosterOn = RectOf(on);
  dps.bar->posBoosterOff = RectOf(off);

  // A rosette with ribbons; the number sits on its face, which is a little above the middle.
  constexpr float kBadge = 116.0f;
  GameObject* levelBadge =
      ui::Panel(engine, h, "levelBadge", palette::kTextLight, icons::kLevelBadge, {kBadge, kBadge});
  ui::Place(RectOf(levelBadge), {1, 1}, {1, 1}, {kBadge, kBadge}, {-170, -30});
  levelBadge->GetComponent<eng::Image>()->raycastTarget = false;
  eng::Text* level = ui::Label(engine, &levelBadge->transform(), "levelBar", "1", font::kLarge,
                               palette::kTextLight);
  ui::Place(RectOf(level->gameObject()), {0.5f, 0.5f}, {kBadge * 0.46f, kBadge * 0.4f},
            {0, kBadge * 0.1f});
  level->bold = true;
  level->wrap = false;
  level->bestFit = true;
  level->maxFontSize = font::kBody;

  ui::ButtonParts settings =
      ui::MakeIconButton(engine, h, "btnSettings", icons::kGear, palette::kChip, 110.0f);
  ui::Place(RectOf(settings.object), {1, 1}, {1, 1}, {110, 110}, {-30, -33});
  ui::Place(RectOf(settings.object->transform().Find("icon")->gameObject()), {0.5f, 0.5f},
            {76, 76});

  in->HeaderPanel = header;
  in->crystalBar = crystals.bar;
  in->btnCrystalsShop = plus.button;
  in->coinsBar = coins.bar;
  in->coinsBarAnimator = animator;
  in->dpsBar = dps.bar;
  in->levelBar = level;
  in->btnSettings = settings.button;
  return header;
}

// The castle's hit-point bar, below the header.
constexpr float kHpBarTop = 320.0f;
constexpr float kHpBarHeight = 80.0f;
// The two side columns of the right-hand panel start this far below the top of the safe area:
// under the hit-point bar, which spans most of a narrow screen's width.
constexpr float kColumnTop = kHpBarTop + kHpBarHeight + 20.0f;
constexpr float kColumnMargin = 20.0f;
constexpr glm::vec2 kColumnSize{220, 440};
constexpr float kAdBoostSize = 200.0f;
constexpr float kAdBoostGap = 20.0f;

GameObject* BuildBuildingHp(eng::Engine& engine, Transform* hud, InGameUI* in) {
  GameObject* building = ui::Group(engine, hud, "buildingHP", {720, kHpBarHeight});
  ui::Place(RectOf(building), {0.5f, 1}, {0.5f, 1}, {720, kHpBarHeight}, {0, -kHpBarTop});
  ui::BarStyle style;
  style.size = {720, kHpBarHeight};
  style.withFill = true;
  style.background = palette::kBarBack;
  style.fontSize = font::kSmall;
  style.showMaxValue = true;
  ui::BarParts hp = ui::MakeBar(engine, &building->transform(), "hpBar", style);
  ui::Stretch(RectOf(hp.object));
  in->buildingHP = building;
  in->hpBar = hp.bar;
  return building;
}

// The footer's side buttons fill what the buy button leaves between it and the screen's edge,
// 240 units wide on a 9:16 screen and narrower on taller ones, so the three never overlap.
constexpr float kBuyWidth = 460.0f;
constexpr float kFooterEdge = 40.0f;
constexpr float kFooterGap = 30.0f;
constexpr float kSideButtonHeight = 200.0f;
// Where the side buttons narrow, their captions shrink inside this margin, never to the edge.
constexpr eng::Padding kSideCaptionInsets{20, 20, 0, 0};

void PlaceBesideBuy(eng::RectTransform* rect, bool left) {
  const float inner = 0.5f * kBuyWidth + kFooterGap;
  rect->pivot = {0.5f, 0.5f};
  if (left) {
    rect->SetAnchors({0, 0.5f}, {0.5f, 0.5f});
    rect->SetOffsetMin({kFooterEdge, -0.5f * kSideButtonHeight});
    rect->SetOffsetMax({-inner, 0.5f * kSideButtonHeight});
  } else {
    rect->SetAnchors({0.5f, 0.5f}, {1, 0.5f});
    rect->SetOffsetMin({inner, -0.5f * kSideButtonHeight});
    rect->SetOffsetMax({-kFooterEdge, 0.5f * kSideButtonHeight});
  }
}

GameObject* BuildFooter(eng::Engine& engine, Transform* hud, InGameUI* in) {
  GameObject* footer = ui::Group(engine, hud, "FooterPanel");
  ui::BottomStrip(RectOf(footer), 260.0f, kBannerRoom);
  Transform* f = &footer->transform();

  ui::ButtonParts shop = ui::MakeButton(engine, f, "btnShop", "Shop", palette::kAction, {240, 200},
                                        "rounded:40", font::kLarge);
  PlaceBesideBuy(RectOf(shop.object), /*left=*/true);
  ui::Stretch(RectOf(shop.label->gameObject()), kSideCaptionInsets);
  GameObject* badge = ui::Panel(engine, &shop.object->transform(), "rocketForAdAvailableBadge",
                                palette::kBadge, "circle", {72, 72});
  ui::Place(RectOf(badge), {1, 1}, {0.5f, 0.5f}, {72, 72}, {-12, -12});
  badge->GetComponent<eng::Image>()->raycastTarget = false;
  ui::Label(engine, &badge->transform(), "label", "!", font::kBody, palette::kTextLight)->bold =
      true;
  badge->SetActive(false);

  ui::ButtonParts buy = ui::MakeButton(engine, f, "btnBuyRocket", "Buy", palette::kBuy, {kBuyWidth, 220},
                                       "pill", font::kLarge);
  ui::Place(RectOf(buy.object), {0.5f, 0.5f}, {kBuyWidth, 220});
  buy.object->AddComponent<RefusalShake>();  // a refused purchase shakes the button
  ui::Stretch(RectOf(buy.label->gameObject()), eng::Padding{0, 0, 24, 110});
  // The price on a dark plate: white and the alert coral both read on it.
  GameObject* price =
      ui::Panel(engine, &buy.object->transform(), "price", palette::kPriceFace, "pill", {360, 90});
  price->GetComponent<eng::Image>()->raycastTarget = false;
  ui::Place(RectOf(price), {0.5f, 0}, {0.5f, 0}, {360, 90}, {0, 28});
  GameObject* coin =
      ui::Panel(engine, &price->transform(), "icon", palette::kCoin, "coin", {64, 64});
  ui::Place(RectOf(coin), {0, 0.5f}, {0, 0.5f}, {64, 64}, {20, 0});
  coin->GetComponent<eng::Image>()->raycastTarget = false;
  eng::Text* priceLabel = ui::Label(engine, &price->transform(), "rocketPriceLabel", "0",
                                    font::kLarge, palette::kTextLight);
  ui::Stretch(RectOf(priceLabel->gameObject()), eng::Padding{90, 10, 0, 0});
  priceLabel->bold = true;
  priceLabel->wrap = false;
  priceLabel->bestFit = true;

  ui::ButtonParts upgrade = ui::MakeButton(engine, f, "btnUpgrade", "Boost", palette::kCrystal,
                                           {240, 200}, "rounded:40", font::kLarge);
  PlaceBesideBuy(RectOf(upgrade.object), /*left=*/false);
  ui::Stretch(RectOf(upgrade.label->gameObject()), kSideCaptionInsets);

  in->FooterPanel = footer;
  in->btnShop = shop.button;
  in->rocketForAdAvailableBadge = badge;
  in->btnBuyRocket = buy.button;
  in->rocketPriceLabel = priceLabel;
  in->btnUpgrade = upgrade.button;
  return footer;
}

void BoosterRow(eng::Engine& engine, Transform* parent, const std::string& name, BoostersType type,
                const std::string& sufix, float y) {
  GameObject* row = ui::Group(engine, parent, name, {200, 90});
  ui::Place(RectOf(row), {0.5f, 1}, {0.5f, 1}, {200, 90}, {0, y});
  GameObject* icon = ui::Panel(engine, &row->transform(), "icon", palette::kTextLight,
                               icons::Booster(type), {64, 64});
  ui::Place(RectOf(icon), {0, 0.5f}, {0, 0.5f}, {64, 64}, {10, 0});
  icon->GetComponent<eng::Image>()->raycastTarget = false;
  eng::Text* label = ui::Label(engine, &row->transform(), "label", "", font::kSmall,
                               palette::kTextLight, eng::TextAnchor::MiddleLeft);
  ui::Stretch(RectOf(label->gameObject()), eng::Padding{84, 6, 0, 0});
  label->bold = true;
  label->wrap = false;
  label->bestFit = true;
  auto* panel = row->AddComponent<BoosterPanel>();
  panel->m_type = type;
  panel->sufix = sufix;
  panel->m_label = label;
}

// The right-hand panel covers the safe area and holds two columns that stand at its sides, from
// under the hit-point bar down: the boosters' readout (and the damage-boost mark) on the left,
// the two advert boost buttons on the right, at the screen's edge that the launch-rate button
// slides out of. The launch pads stand just above the middle of the screen at every shape the
// game supports and reach almost to the sides on tall screens; each column ends well above them,
// even under a notch, so neither ever covers a pad or the rocket standing on it.
GameObject* BuildRightPanel(eng::Engine& engine, Transform* hud, InGameUI* in) {
  GameObject* right = ui::Group(engine, hud, "RightPanel");
  ui::Stretch(RectOf(right));
  Transform* r = &right->transform();

  GameObject* readout = ui::Group(engine, r, "BoostersColumn", kColumnSize);
  ui::Place(RectOf(readout), {0, 1}, {0, 1}, kColumnSize, {kColumnMargin, -kColumnTop});
  Transform* c = &readout->transform();
  ui::ButtonParts boosters = ui::MakeButton(engine, c, "btnBoosterPanel", "", palette::kChip,
                                            {220, 330}, "rounded:36", font::kSmall, false);
  ui::Place(RectOf(boosters.object), {0.5f, 1}, {0.5f, 1}, {220, 330}, {0, 0});
  Transform* b = &boosters.object->transform();
  BoosterRow(engine, b, "laserBooster", BoostersType::Laser, "", -20);
  BoosterRow(engine, b, "rocketBooster", BoostersType::Rocket, "%", -120);
  BoosterRow(engine, b, "earningBooster", BoostersType::Earning, "%", -220);

  // The damage-boost mark: drawn only while a damage boost runs.
  GameObject* mark = ui::Group(engine, c, "BoosterCheker", {200, 100});
  ui::Place(RectOf(mark), {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, -340});
  GameObject* markIcon =
      ui::Panel(engine, &mark->transform(), "icon", palette::kAlert, "pill", {200, 100});
  ui::Stretch(RectOf(markIcon));
  markIcon->GetComponent<eng::Image>()->raycastTarget = false;
  eng::Text* markLabel = ui::Label(engine, &mark->transform(), "label", "x2 damage", font::kSmall,
                                   palette::kTextLight);
  markLabel->bold = true;
  markLabel->bestFit = true;
  auto* cheker = mark->AddComponent<BoosterCheker>();
  cheker->icon = markIcon->GetComponent<eng::Image>();
  cheker->label = markLabel;

  // Where the two advert boost buttons stand.
  GameObject* ads = ui::Group(engine, r, "AdBoostsColumn", kColumnSize);
  ui::Place(RectOf(ads), {1, 1}, {1, 1}, kColumnSize, {-kColumnMargin, -kColumnTop});
  Transform* a = &ads->transform();
  const glm::vec2 place{kAdBoostSize, kAdBoostSize};
  GameObject* damageAd = ui::Group(engine, a, "DamageBoostForAd", place);
  ui::Place(RectOf(damageAd), {0.5f, 1}, {0.5f, 1}, place, {0, 0});
  GameObject* launchAd = ui::Group(engine, a, "LaunchTimeBoostForAd", place);
  ui::Place(RectOf(launchAd), {0.5f, 1}, {0.5f, 1}, place, {0, -(kAdBoostSize + kAdBoostGap)});
  BuildDamageBoostButton(engine, &damageAd->transform());
  BuildLaunchTimeBoostButton(engine, &launchAd->transform());

  in->RightPanel = right;
  in->btnBoosterPanel = boosters.button;
  return right;
}

}  // namespace

InGameUI* BuildHud(eng::Engine& engine, eng::Transform* uiRoot) {
  // The references must be in place before the component's creation hook wires them; inside a
  // creation batch its Awake waits until the whole display exists.
  engine.BeginBatch();
  GameObject* hud = eng::CreateUiObject(engine, "InGameUI", uiRoot);
  ui::Stretch(RectOf(hud));
  auto* in = hud->AddComponent<InGameUI>();
  Transform* t = &hud->transform();

  // Controls stay inside the safe area; the blocker below still covers the whole screen.
  GameObject* safeArea = eng::CreateUiObject(engine, "SafeArea", t);
  ui::Stretch(RectOf(safeArea));
  safeArea->AddComponent<UINotchPanel>();
  Transform* s = &safeArea->transform();
  BuildHeader(engine, s, in);
  BuildBuildingHp(engine, s, in);
  GameObject* bannerGap = eng::CreateUiObject(engine, "BannerSafeArea", s);
  ui::Stretch(RectOf(bannerGap));
  bannerGap->AddComponent<UIBannerSafeAreaPanel>()->rectTransform = RectOf(bannerGap);
  BuildFooter(engine, &bannerGap->transform(), in);
  BuildRightPanel(engine, s, in);

  GameObject* blocker = ui::Panel(engine, t, "blocker", {0, 0, 0, 0}, "");
  ui::Stretch(RectOf(blocker));
  in->blocker = blocker;
  engine.EndBatch();
  return in;
}

}  // namespace game::scene
