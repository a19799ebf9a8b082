/*
 * Manages two kinds of offscreen framebuffer: a colour target with optional depth, and a depth map
 * that is sampled with a comparison. Ensure can be called every frame, as it returns early while
 * the request matches what exists and otherwise releases and rebuilds everything. A rebuild gives
 * new GL names and undefined contents, and leaves the new framebuffer bound; an early return binds
 * nothing, so callers use Bind before drawing.
 */
#include "app/longhaul/gl/target.hpp"

namespace lh::app::gl {

// Sizes below 1 are raised first, so a request for 0x0 makes a 1x1 target and matches it again on
// the next call.
void RenderTarget::Ensure(int width, int height, bool depth, GLenum colourFormat) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (fbo_ && width == width_ && height == height_ && depth == hasDepth_ &&
        colourFormat == format_) {
        return;
    }
    // Comes before the new sizes are stored, because Release sets them to 0.
    Release();
    width_ = width;
    height_ = height;
    hasDepth_ = depth;
    format_ = colourFormat;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    // No pixels are uploaded, but GL still checks that the type is a valid one for the call.
    const GLenum type = colourFormat == GL_RGBA16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colourFormat), width, height, 0, GL_RGBA,
                 type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    if (depth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The viewport is not part of a framebuffer's state, so it has to follow each change of
    // target.
    glViewport(0, 0, width_, height_);
}

// Can be called repeatedly, as names are set to 0 once deleted. hasDepth_ and format_ keep old
// values, but with fbo_ at 0 the next Ensure rebuilds anyway.
void RenderTarget::Release() {
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    fbo_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

void DepthTarget::Ensure(int size) {
    if (fbo_ && size == size_) return;
    Release();
    size_ = size;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    // 16 bits over the sun's 500 m of depth are steps of under a centimetre, well inside the
    // bias; half the memory of 24 (which a software rasteriser keeps in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Each compared sample filters the results of four texels: the first step to soft edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // Samples beyond the map's edge read depth 1. A reference of 0.7 passes 0.7 <= 1, so whatever
    // lies outside the map counts as lit.
    const float white[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
    // Makes a shadow sampler return the result of the comparison instead of the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; otherwise GL
    // 3.3 treats the framebuffer as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

void DepthTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
}

void DepthTarget::Release() {
    if (depth_) glDeleteTextures(1, &depth_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    fbo_ = depth_ = 0;
    size_ = 0;
}

}  // namespace lh::app::gl
