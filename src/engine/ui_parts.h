// UiParts: the UI components of one object, found with a single pass over its components.
//
// Looking components up by type costs a dynamic_cast per component, which adds up when layout,
// tints, hit tests and the draw list walk the whole tree every frame. PartsOf() answers from a
// cache while a UiPartsScope is open. A scope may only be open while no game code can run
// (inside one layout pass, hit test or draw-list build), so components cannot come or go under
// it; outside any scope PartsOf() scans the object directly. Parts are reported whether enabled
// or not; callers check enabled() themselves. The first component of each kind wins.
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

// Opens the cache for the current thread; scopes nest, the outermost one clears it.
class UiPartsScope {
 public:
  UiPartsScope();
  ~UiPartsScope();
  UiPartsScope(const UiPartsScope&) = delete;
  UiPartsScope& operator=(const UiPartsScope&) = delete;
};

}  // namespace eng
