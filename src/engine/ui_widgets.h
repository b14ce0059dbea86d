// UI widgets: the drawable graphics (Image, Text) and the Button.
//
// A Graphic fills its object's rectangle. `color` belongs to the game; a Button's state tint is
// kept apart and multiplied in by DisplayColor(), so a colour set by game code survives pressing
// and disabling. The renderer draws DisplayColor() times the CanvasGroup alpha. Only graphics
// with raycastTarget take part in hit tests (images do by default, texts do not).
//
// Button: a click is a press and a release over the same button while it is interactable, with
// no scroll drag in between (UiSystem decides). IsInteractable() needs the own flag, the
// component active and enabled, and every CanvasGroup above allowing interaction. onClick is a
// Signal (engine/signal.h) and keeps its rules: listeners in the order they were added; a
// listener may remove listeners (itself included), deactivate or destroy the window it lives in,
// and changes made during a click take effect from the next click on. A cloned Button starts
// with no listeners (a copied listener would act on the original row); its targetGraphic is
// re-pointed into the clone.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/signal.h"
#include "engine/ui_rect.h"

namespace eng {

class UiSystem;

// The no-argument listener list of a button's click.
using UiEvent = Signal<>;

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  // color × the state tint of a Button that targets this graphic.
  glm::vec4 DisplayColor() const { return color * tint_; }
  glm::vec4 tint() const { return tint_; }
  void SetTint(glm::vec4 tint) { tint_ = tint; }
  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

 private:
  glm::vec4 tint_{1.0f};
};

class Image : public Cloneable<Image, Graphic> {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin — Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.

  std::string sprite;  // resource name; empty draws a plain rectangle of `color`
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; NaN reads as 0 (an empty bar, e.g. 0 / 0), so the bar never breaks.
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

class Text : public Cloneable<Text, Graphic> {
 public:
  Text() {
    raycastTarget = false;
    color = glm::vec4(0.196f, 0.196f, 0.196f, 1.0f);
  }

  std::string text;
  float fontSize = 40.0f;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;  // wrap at the rectangle's width; off keeps one line per '\n'
  float lineSpacing = 1.0f;
  // Best fit: the renderer picks the largest size in min..max that fits the rectangle.
  bool bestFit = false;
  float minFontSize = 10.0f;
  float maxFontSize = 40.0f;
};

class Button : public Cloneable<Button> {
 public:
  bool interactable = true;
  UiEvent onClick;
  Ref<Image> targetGraphic;  // defaults to the Image on the same object (at Awake or Start)
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const;
  // Held down by a pointer that has not turned into a scroll.
  bool IsPressed() const { return pressCount_.value > 0; }
  // Applies the tint of the current state to targetGraphic (the UiSystem does it every frame).
  void RefreshTint();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override { map.Remap(targetGraphic); }

 private:
  friend class UiSystem;
  void AddPress();
  void RemovePress();

  NotCloned<int> pressCount_;
  // Bumped when the button turns off, so a press from before cannot click after.
  NotCloned<std::uint32_t> pressEpoch_;
  NotCloned<Ref<Image>> lastTinted_;
};

}  // namespace eng
