// ShopItem: one row of the rocket shop — the rocket as a live model, its name, description,
// damage and price, and at most one way to get it, chosen from the player's progress.
//
// Rows are clones of the shop's row template (ShopWindow builds them on DATA_LOADED) and are
// filled by SetData. The offer (UpdateItemState) follows the player's level L and the row's
// index i: coins for i = 0 and i <= L - 4 (and for the last two rows once the last rocket is
// reached), a rewarded advert instead of coins at i = L - 5 while one is ready and the free-rocket
// cooldown has run out, crystals at i = L - 3 and L - 2, locked above. With no free cell the row
// shows only the no-free-cell panel. A row keeps its offer current from the bus (purchases,
// castle impacts, crystals, advert loads) once it has been active, and its model shrinks smoothly
// as it scrolls past an edge of the viewport.
//
// Log lines: "SHOP ITEM: On Click Buy! index :" + i, "... Buy For Crystals! index :" + i,
// "... Buy For Ad! index :" + i.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/rocket_data.h"
#include "game/core/event_listener.h"

namespace game {

class GameController;
class UIBar;

class ShopItem : public eng::Cloneable<ShopItem> {
 public:
  static constexpr const char* kName = "ShopItem";

  // ---- scene-set (on the row template; re-pointed into each clone) ----
  eng::Ref<eng::GameObject> modelContainer;
  int index = 0;
  eng::Ref<eng::Text> rocketName;
  eng::Ref<eng::Text> priceText;
  eng::Ref<eng::Text> txtDamage;
  eng::Ref<eng::Text> desc;
  eng::Ref<eng::Button> btnBuy;
  eng::Ref<eng::Button> btnRocketForAd;
  eng::Ref<eng::Button> btnRocketForCrystal;
  eng::Ref<eng::Button> btnRocketForCrystalDis;
  eng::Ref<eng::Text> crystalPriceText;
  eng::Ref<eng::Text> crystalPriceTextDis;
  eng::Ref<eng::Image> buyButtonIcon;
  eng::Ref<eng::GameObject> lockedMessage;
  eng::Ref<UIBar> lockedItemText;
  eng::Ref<eng::Image> lockedRocketImage;
  eng::Ref<eng::GameObject> panelNoMoreSlots;
  eng::Ref<eng::RectTransform> scrollViewRect;  // found on the first frame
  float offsetTop = 0.4f;                       // model scaling margins, model units
  float offsetBottom = 0.4f;
  std::array<glm::vec3, 4> corners{};
  float top = 0.0f;
  float bottom = 0.0f;
  float topFactor = 1.0f;
  float bottomFactor = 1.0f;
  eng::Ref<eng::GameObject> topScaler;  // grandparent of modelContainer

  // ---- operations ----
  void SetData(int idx, const RocketData& data);
  void UpdateItemState(const EventArgs* parameters);
  void UpdateState() { UpdateItemState(nullptr); }
  void UpdateAdButtonState(const EventArgs* parameters);
  eng::GameObject* Model() const { return modelContainer.get(); }
  eng::GameObject* RocketModel() const { return m_rocketModel.get(); }
  bool IsLastRocket();

  void OnClickBuy();
  void OnClickBuyForCrystal();
  void OnClickBuyForAd();
  void GiveRocket(bool shown);

  // ---- engine hooks ----
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void RemapReferences(const eng::CloneMap& map) override;

 private:
  GameController* Controller();
  void FitModel();
  void UpdateScale();
  // The row's height in model units, as UiModelY(gameObject()) gives it.
  float RowY();
  void WireButtons();

  // What every row needs from one frame: the scroll view's corners and the frame of the
  // rectangle the rows sit in, worked out by the first row to ask in that frame. Between the
  // rows' updates only their own models' scalers (below the rows) move, so the list stays put.
  struct ListPlace {
    std::uint64_t frame = ~std::uint64_t{0};
    const eng::RectTransform* view = nullptr;
    const eng::RectTransform* rows = nullptr;
    std::array<glm::vec3, 4> corners{};
    eng::UiFrame rowsFrame;
    float rowsUnit = 1.0f;  // screen pixels per model unit where the rows are
    // The lookups behind them, kept while no component comes or goes and neither the view nor
    // the rows move in the hierarchy (their world stamps hold).
    std::uint64_t lookupVersion = ~std::uint64_t{0};
    std::uint64_t viewStamp = 0, rowsStamp = 0;
    eng::Ref<eng::RectTransform> viewRect;  // the rectangle at or above the view
    eng::Ref<eng::Canvas> viewCanvas, rowsCanvas;
  };
  // Shared by the rows cloned from one template (a clone copies the pointer).
  std::shared_ptr<ListPlace> m_place = std::make_shared<ListPlace>();
  // The row's own rectangle, the list's rectangle above it and whether the row has a canvas,
  // looked up again only after components came or went or the row moved to another parent.
  struct RowParts {
    std::uint64_t version = ~std::uint64_t{0};
    const eng::Transform* parent = nullptr;
    eng::Ref<eng::RectTransform> rect;
    eng::Ref<eng::RectTransform> rows;
    bool canvas = false;
  };
  eng::NotCloned<RowParts> m_rowParts;

  eng::Ref<GameController> gameController;
  eng::Ref<eng::GameObject> m_rocketModel;
  eng::Ref<eng::GameObject> bottomScaler;  // parent of modelContainer
  bool m_wired = false;
};

}  // namespace game
