// FrameTarget: an off-screen framebuffer a frame can be drawn into, then read or copied to the
// window.
//
// A frame drawn here stays readable at any time (screenshots, tests) without depending on what a
// swap leaves in the window's back buffer, and it can be copied to a window of another size. With
// multisampling the frame is drawn into a multisampled buffer and resolved into the readable one
// at Finish(). Needs a current GL context; sizes follow the caller's on every Begin().
#pragma once

#include "platform/sdl/gl_api.h"

#include "platform/sdl/image.h"

namespace platform::sdl {

class FrameTarget {
 public:
  FrameTarget() = default;
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;
  ~FrameTarget() { Release(); }

  // Samples 0 or 1 = no multisampling; more is clamped to what the driver allows.
  void SetSamples(int samples) { wantSamples_ = samples; }
  // The samples the next buffers will have (0 = none): the wish, within what the driver allows.
  int plannedSamples() const;
  // Binds the drawing buffer at this size (re-creating buffers when it changed). False if the
  // framebuffer cannot be made complete (logged).
  bool Begin(int width, int height);
  // Resolves the drawing buffer into the readable one.
  void Finish();
  // Makes the window's back buffer (this size, from its bottom-left corner) the readable frame,
  // as a plain copy. False if the buffers cannot be made (logged). Needs no multisampling.
  bool CopyFromWindow(int width, int height);
  // Copies the readable frame to the window's framebuffer (0): scaled to fit, keeping its shape,
  // centred, with a backdrop colour around it when the shapes differ.
  void BlitToWindow(int windowWidth, int windowHeight);

  // Pixels of the last finished frame in a region given in frame pixels from the bottom-left
  // corner (the engine's screen convention); the image's rows run top-down as usual. The region
  // is clipped to the frame, so the image may be smaller than asked for.
  RgbaImage ReadPixels(int x, int y, int w, int h) const;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  void Release();

 private:
  bool Create(int width, int height);

  int wantSamples_ = 4;
  int samples_ = 0;
  int width_ = 0, height_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
};

}  // namespace platform::sdl
