/*
 * Draws a frame into renderbuffers of its own, then hands it on as a blit to the window or as
 * pixels in memory. Begin makes or reuses the buffers and binds the one to draw into; Finish has
 * to follow the drawing, because with multisampling the samples stay in a separate buffer until it
 * resolves them. BlitToWindow and ReadPixels read the resolved buffer alone, so before Finish they
 * would give its earlier contents. CopyFromWindow fills that same buffer from the window. The
 * handles double as state: zero means not made.
 */
#include "platform/sdl/frame_target.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace platform::sdl {
namespace {

// Around a frame that does not fill the window: a deep dusk blue, quieter than the game's sky.
constexpr float kBackdrop[3] = {0.10f, 0.13f, 0.22f};

}  // namespace

namespace {

// The caller owns the returned name, and the renderbuffer is left bound. Samples of 0 or 1 take
// the plain storage call.
GLuint MakeRenderbuffer(GLenum format, int samples, int w, int h) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 1)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
  return rb;
}

// Tests whatever is bound to GL_FRAMEBUFFER at the moment, so call it while the framebuffer in
// question is still bound; `which` is just a label for the log.
bool Complete(const char* which) {
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  eng::Log::Error(RendererLog::FramebufferIncomplete, std::string("RENDERER: ") + which +
                                                          " framebuffer incomplete (status " +
                                                          std::to_string(status) + ")");
  return false;
}

}  // namespace

// Zeroes the handles and the size, so a second call deletes nothing and the next Begin builds
// afresh. The context must still be current if a handle is non-zero, also when the destructor
// calls this.
void FrameTarget::Release() {
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  GLuint rbs[] = {resolveColor_, resolveDepth_, msaaColor_, msaaDepth_};
  for (GLuint rb : rbs)
    if (rb) glDeleteRenderbuffers(1, &rb);
  resolveFbo_ = resolveColor_ = resolveDepth_ = msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
  width_ = height_ = 0;
}

int FrameTarget::plannedSamples() const {
  if (wantSamples_ < 2) return 0;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The result is 0 or at least 2, because one sample counts as none: a wish of 4 gives 2 when the
  // driver's maximum is 2, and 0 when it is 1.
  const int samples = std::min(wantSamples_, static_cast<int>(maxSamples));
  return samples < 2 ? 0 : samples;
}

// The size is stored only once the framebuffers are complete; a failure releases what was made, so
// the next Begin tries again.
bool FrameTarget::Create(int width, int height) {
  Release();
  samples_ = plannedSamples();

  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  resolveColor_ = MakeRenderbuffer(GL_RGBA8, 0, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  // Without multisampling the scene is drawn straight into this framebuffer, so it needs depth and
  // stencil. Otherwise it receives resolved colour alone, and depth lives with the multisampled
  // buffer.
  if (samples_ == 0) {
    resolveDepth_ = MakeRenderbuffer(GL_DEPTH24_STENCIL8, 0, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              resolveDepth_);
  }
  bool ok = Complete("frame");
  if (ok && samples_ > 0) {
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    msaaColor_ = MakeRenderbuffer(GL_RGBA8, samples_, width, height);
    msaaDepth_ = MakeRenderbuffer(GL_DEPTH24_STENCIL8, samples_, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              msaaDepth_);
    ok = Complete("multisampled");
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (!ok) {
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

bool FrameTarget::Begin(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // A new SetSamples wish alone does not rebuild the buffers; it takes effect at the next size
  // change or after Release.
  if ((width != width_ || height != height_ || !resolveFbo_) && !Create(width, height))
    return false;
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_ ? msaaFbo_ : resolveFbo_);
  glViewport(0, 0, width_, height_);
  return true;
}

void FrameTarget::Finish() {
  // Without a multisampled buffer the drawing already went into the readable one.
  if (!msaaFbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // A multisample resolve cannot scale: both rectangles must have the same size, which holds
  // because Create gives both buffers the same one.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
}

bool FrameTarget::CopyFromWindow(int width, int height) {
  // Refused with a multisampled buffer, since a later Finish would resolve that buffer over the
  // copied frame.
  if (!Begin(width, height) || msaaFbo_) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The read buffer is a setting of the bound framebuffer, so the window has to be bound for
  // reading first. Call this before the swap, after which the back buffer's contents are
  // undefined.
  glReadBuffer(GL_BACK);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  return true;
}

void FrameTarget::BlitToWindow(int windowWidth, int windowHeight) {
  if (!resolveFbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The frame keeps its shape: scaled to fit and centred, the rest of the window a backdrop.
  const float scale = std::min(static_cast<float>(windowWidth) / static_cast<float>(width_),
                               static_cast<float>(windowHeight) / static_cast<float>(height_));
  // A 900 x 1200 frame in a 1920 x 1080 window gets scale min(2.13, 0.9) = 0.9, so it is drawn 810
  // x 1080 at x = 555, y = 0. Rounding can reach 0 for a tiny window, hence the minimum of 1.
  const int w = std::max(1, static_cast<int>(std::lround(width_ * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(height_ * scale)));
  const int x = (windowWidth - w) / 2;
  const int y = (windowHeight - h) / 2;
  if (w != windowWidth || h != windowHeight) {
    glViewport(0, 0, windowWidth, windowHeight);
    // A scissor left on by the drawing would limit the clear to its rectangle. Viewport, scissor
    // state and clear colour are not put back afterwards.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kBackdrop[0], kBackdrop[1], kBackdrop[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Filtering only matters when the frame is scaled; a one-to-one copy stays a plain copy.
  const bool sameSize = w == width_ && h == height_;
  glBlitFramebuffer(0, 0, width_, height_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RgbaImage FrameTarget::ReadPixels(int x, int y, int w, int h) const {
  if (!resolveFbo_) return {};
  // Both edges are clamped, not the size: in a frame 100 wide, x = -10 with w = 30 gives the
  // columns 0 to 20. A negative w or h counts as 0 and yields an empty image.
  int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
  int x1 = std::clamp(x + std::max(w, 0), 0, width_),
      y1 = std::clamp(y + std::max(h, 0), 0, height_);
  if (x1 <= x0 || y1 <= y0) return {};
  const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(y1 - y0));
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  // Every command drawing the frame must be done first. Mesa's software driver waits before a
  // read only for the buffer bound for drawing: with the window bound (after the copy to it) it
  // handed back a frame still being rasterised, the UI or even the scene missing.
  glFinish();
  // The rows in bottomUp are packed tightly; a larger alignment left set elsewhere could pad them
  // and write past its end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  RgbaImage image;
  image.width = x1 - x0;
  image.height = y1 - y0;
  image.pixels.resize(bottomUp.size());
  // GL delivers the bottom row first, so rows are mirrored: of 3 rows, row 0 goes to row 2.
  for (int row = 0; row < image.height; ++row)
    std::copy_n(
        bottomUp.begin() + static_cast<std::ptrdiff_t>(row * rowBytes), rowBytes,
        image.pixels.begin() + static_cast<std::ptrdiff_t>((image.height - 1 - row) * rowBytes));
  return image;
}

}  // namespace platform::sdl
