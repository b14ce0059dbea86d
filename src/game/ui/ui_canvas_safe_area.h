// UICanvasSafeArea: watches the screen's safe area and hands every change to the panels below.
//
// At creation it collects every IPanelNotchable on its object and below it, inactive ones
// included; panels added later are not served, and a panel destroyed since is skipped. On its
// first frame it applies the platform's safe area (engine.screen.safeArea); every frame after,
// a platform area that differs from the one last seen is applied again.
//
// Development mode (engine.app.isEditor, the --dev flag) with EmulateArea set: the S key steps
// through the SimDevice layouts (None, iPhoneX, iPhoneXsMax, Pixel3XL_LSL, Pixel3XL_LSR, None,
// ...) and applies the layout's safe area, scaled from the NSA_* fractions (element 0 when the
// screen is narrower than it is high, element 1 otherwise). An emulated area stays until the key
// is pressed again or the platform's area changes; stepping back to None restores the platform's
// area. While an emulated area is applied it is published as engine.screen.emulatedSafeArea, so
// the window can shade the cut-off edges. Outside development mode the key does nothing.
#pragma once

#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "game/ui/i_panel_notchable.h"

namespace game {

class UICanvasSafeArea : public eng::Cloneable<UICanvasSafeArea> {
 public:
  enum class SimDevice {
    None = 0,
    iPhoneX = 1,
    iPhoneXsMax = 2,
    Pixel3XL_LSL = 3,
    Pixel3XL_LSR = 4
  };
  using SafeAreas = std::array<eng::Rect, 2>;  // fractions of the screen: portrait, landscape

  // The layout being emulated; shared by every instance of one engine, as a device has one
  // screen (kept in the current engine's registry).
  static SimDevice Sim();
  static void SetSim(SimDevice sim);
  static constexpr SafeAreas NSA_iPhoneX{eng::Rect{0.0f, 0.04187192f, 1.0f, 0.9039409f},
                                         eng::Rect{0.054187194f, 0.056f, 0.89162564f, 0.944f}};
  static constexpr SafeAreas NSA_iPhoneXsMax{
      eng::Rect{0.0f, 0.037946429f, 1.0f, 0.9129464f},
      eng::Rect{0.049107142f, 0.050724637f, 0.90178573f, 0.94927537f}};
  static constexpr SafeAreas NSA_Pixel3XL_LSL{eng::Rect{0.0f, 0.0f, 1.0f, 0.94222975f},
                                              eng::Rect{0.0f, 0.0f, 0.94222975f, 1.0f}};
  static constexpr SafeAreas NSA_Pixel3XL_LSR{eng::Rect{0.0f, 0.0f, 1.0f, 0.94222975f},
                                              eng::Rect{0.057770271f, 0.0f, 0.94222975f, 1.0f}};

  bool EmulateArea = false;                // allows the emulation key (set in the scene)
  eng::Rect m_lastSafeArea{};              // the platform's safe area at the last application
  std::vector<IPanelNotchable*> m_panels;  // found at creation
  int SimIdx = 0;                          // index into Sims
  std::vector<SimDevice> Sims;             // every SimDevice in order, filled at creation

  // Hands `area` to every panel in order, then remembers the platform's current safe area.
  void ApplySafeArea(const eng::Rect& area);
  // The safe area of the emulated layout on this screen; the platform's outside development
  // mode or with Sim = None.
  eng::Rect EmulatedSafeArea() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // A clone finds its own panels when it is created.
  void RemapReferences(const eng::CloneMap&) override {
    m_panels.clear();
    m_owners.clear();
  }

 private:
  std::vector<eng::Ref<eng::Component>> m_owners;  // the component behind each of m_panels
};

}  // namespace game
