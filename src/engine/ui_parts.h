// UiParts: the UI components of one object, found with a single pass over its components.
//
// Looking components up by type costs a dynamic_cast per component, which adds up when layout,
// tints, hit tests and the draw list walk the whole tree every frame. Each object keeps what
// PartsOf() found until a component is added to it or destroyed, so a lookup is one comparison
// from one frame to the next. Parts are reported whether enabled or not; callers check
// enabled() themselves. The first component of each kind wins.
#pragma once

namespace eng {

class GameObject;
class RectTransform;
class Graphic;
class CanvasGroup;
class RectMask2D;
class Canvas;
class LayoutGroup;
class ContentSizeFitter;
class LayoutElement;
class Button;
class ScrollRect;

struct UiParts {
  RectTransform* rect = nullptr;
  Graphic* graphic = nullptr;
  CanvasGroup* group = nullptr;
  RectMask2D* mask = nullptr;
  Canvas* canvas = nullptr;
  LayoutGroup* layout = nullptr;
  ContentSizeFitter* fitter = nullptr;
  LayoutElement* element = nullptr;
  Button* button = nullptr;
  ScrollRect* scroll = nullptr;
};

// The UI parts of a live object (all null for null).
UiParts PartsOf(const GameObject* object);

}  // namespace eng
