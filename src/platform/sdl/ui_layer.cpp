/*
 * Keeps one colour texture of the frame's size, the framebuffer that draws into it, and a small
 * program that lays part of it over the frame. Ensure goes through Create only when the size
 * changes, and remembers a failure until Shutdown. For each icon the order is Begin, the icon's
 * own draws, End, Compose: Begin saves the draw framebuffer that End puts back, and only then may
 * the texture be read. Icons take turns in the same texture, so one must be composed before the
 * next Begin, which may clear the same pixels.
 */
#include "platform/sdl/ui_layer.h"

#include <string>

#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace platform::sdl {
namespace {

// Pixels become clip coordinates: on a frame 800 wide, x = 600 gives 0.75 * 2 - 1 = 0.5.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // screen pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The layer holds colour already multiplied by its alpha (what blending over a clear target
// leaves), so fading it scales all four channels.
const char* kFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uLayer;
uniform float uAlpha;
out vec4 fragColor;
void main() { fragColor = texture(uLayer, vUv) * uAlpha; }
)";

}  // namespace

bool UiLayer::Create(int width, int height) {
  // The program does not depend on the size, so it is built once and kept when the texture is
  // remade.
  if (!program_.id()) {
    if (!program_.Build("ui layer", kVs, kFs)) return false;
    alphaAt_ = program_.Uniform("uAlpha");
    screenAt_ = program_.Uniform("uScreen");
    glUseProgram(program_.id());
    // The sampler's unit is stored in the program, so setting it once is enough; Compose binds the
    // texture to that unit.
    glUniform1i(program_.Uniform("uLayer"), 0);
    glUseProgram(0);
  }
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  // The caller may be in the middle of its own GL work, so both bindings changed below are put
  // back.
  GLint previousTexture = 0, previousFbo = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFbo);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Read back pixel for pixel: no filtering, no mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  const GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    eng::Log::Error(RendererLog::FramebufferIncomplete,
                    "RENDERER: icon layer framebuffer incomplete (status " +
                        std::to_string(status) + "); fading icons are drawn part by part");
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
    // Zeroed names keep Shutdown from deleting them a second time.
    fbo_ = texture_ = 0;
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

bool UiLayer::Ensure(int width, int height) {
  if (failed_ || width <= 0 || height <= 0) return false;
  if (fbo_ && width == width_ && height == height_) return true;
  if (Create(width, height)) return true;
  failed_ = true;
  return false;
}

void UiLayer::Shutdown() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  program_.Reset();
  width_ = height_ = 0;
  // Clearing the flag lets a later Ensure try again.
  failed_ = false;
}

void UiLayer::Begin(const LayerBox& box) {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  glEnable(GL_SCISSOR_TEST);
  // The scissor also limits glClear, so only the box is wiped and not the whole layer.
  glScissor(box.x, box.y, box.w, box.h);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void UiLayer::End() {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(outer_));
}

void UiLayer::Compose(const LayerBox& box, float alpha, GLint firstVertex) {
  glUseProgram(program_.id());
  glUniform2f(screenAt_, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1f(alphaAt_, alpha);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glEnable(GL_SCISSOR_TEST);
  glScissor(box.x, box.y, box.w, box.h);
  // The texture's colour is already multiplied by alpha, hence GL_ONE: a half-opaque red (0.5, 0,
  // 0, 0.5) at alpha 0.5 adds 0.25 red and keeps 0.75 of the frame.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, firstVertex, 6);
  // Never left bound to be read while the next icon is drawn into it.
  glBindTexture(GL_TEXTURE_2D, 0);
}

glm::vec2 UiLayer::UvOf(glm::vec2 pixel) const {
  return pixel / glm::vec2(static_cast<float>(width_), static_cast<float>(height_));
}

}  // namespace platform::sdl
