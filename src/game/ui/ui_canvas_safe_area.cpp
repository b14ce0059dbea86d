/*
 * Collects the notch-aware panels below its object once, then passes them a safe area in pixels
 * whenever one has to be applied. Awake must run first, because Start and Update work from the
 * lists it fills. Both end in ApplySafeArea, which also records the platform's area that Update
 * compares against. The emulated layout is kept in the engine's registry, while the position in
 * the cycle belongs to the instance.
 */
#include "game/ui/ui_canvas_safe_area.h"

#include "engine/game_object.h"
#include "engine/input.h"

namespace game {

void UICanvasSafeArea::Awake() {
  m_panels.clear();
  m_owners.clear();
  for (eng::Component* c : gameObject()->GetComponentsInChildren<eng::Component>(true)) {
    if (auto* panel = dynamic_cast<IPanelNotchable*>(c)) {
      m_panels.push_back(panel);
      // Entry i here is the component behind m_panels[i], so the two lists must grow together.
      // ApplySafeArea tests this reference before it uses the raw panel pointer.
      m_owners.emplace_back(c);
    }
  }
  Sims = {SimDevice::None, SimDevice::iPhoneX, SimDevice::iPhoneXsMax, SimDevice::Pixel3XL_LSL,
          SimDevice::Pixel3XL_LSR};
}

namespace {

struct EmulatedDevice {
  UICanvasSafeArea::SimDevice sim = UICanvasSafeArea::SimDevice::None;
};

}  // namespace

UICanvasSafeArea::SimDevice UICanvasSafeArea::Sim() {
  return eng::CurrentRegistry().Get<EmulatedDevice>().sim;
}

void UICanvasSafeArea::SetSim(SimDevice sim) {
  eng::CurrentRegistry().Get<EmulatedDevice>().sim = sim;
}

void UICanvasSafeArea::Start() {
  ApplySafeArea(engine().screen.safeArea);
}

void UICanvasSafeArea::Update() {
  eng::Engine& e = engine();
  eng::Rect area = e.screen.safeArea;
  bool stepped = false;
  if (e.app.isEditor && EmulateArea && e.Sys<eng::Input>().GetKeyDown('s') && !Sims.empty()) {
    // Wraps after the last layout: with five entries, 4 becomes (4 + 1) % 5 = 0, which is None.
    // The test for an empty list above also keeps this from dividing by zero.
    SimIdx = (SimIdx + 1) % static_cast<int>(Sims.size());
    SetSim(Sims[static_cast<std::size_t>(SimIdx)]);
    area = EmulatedSafeArea();
    stepped = true;
  }
  // A step is always applied: stepping back to None gives the platform's area, which equals the
  // remembered one, and the panels would otherwise keep the last emulated layout.
  if (stepped || !(area == m_lastSafeArea)) ApplySafeArea(area);
}

void UICanvasSafeArea::ApplySafeArea(const eng::Rect& area) {
  for (std::size_t i = 0; i < m_panels.size(); ++i)
    if (m_owners[i]) m_panels[i]->ApplySafeArea(area);
  eng::Screen& screen = engine().screen;
  // Remembers the platform's area rather than `area`. Storing an emulated area here would make the
  // next Update see a difference and put the platform's layout back.
  m_lastSafeArea = screen.safeArea;
  if (area == screen.safeArea)
    screen.emulatedSafeArea.reset();
  else
    screen.emulatedSafeArea = area;
}

eng::Rect UICanvasSafeArea::EmulatedSafeArea() const {
  const eng::Engine& e = engine();
  const eng::Screen& screen = e.screen;
  const SafeAreas* areas = nullptr;
  switch (Sim()) {
    case SimDevice::None:
      break;
    case SimDevice::iPhoneX:
      areas = &NSA_iPhoneX;
      break;
    case SimDevice::iPhoneXsMax:
      areas = &NSA_iPhoneXsMax;
      break;
    case SimDevice::Pixel3XL_LSL:
      areas = &NSA_Pixel3XL_LSL;
      break;
    case SimDevice::Pixel3XL_LSR:
      areas = &NSA_Pixel3XL_LSR;
      break;
  }
  if (!e.app.isEditor || !areas) return screen.safeArea;
  // A square screen counts as landscape. On 1000 x 2000 pixels, Pixel3XL_LSL takes element 0 and
  // gives a full-width area about 1884 pixels high.
  const eng::Rect& f = screen.width < screen.height ? (*areas)[0] : (*areas)[1];
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  return eng::Rect{f.x * w, f.y * h, f.width * w, f.height * h};
}

void UICanvasSafeArea::OnDestroy() {
  // The shading belongs to this emulation; it must not outlive it.
  engine().screen.emulatedSafeArea.reset();
}

}  // namespace game
