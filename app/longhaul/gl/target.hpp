#pragma once
#include <epoxy/gl.h>

namespace lh::app::gl {

// An offscreen colour (+ optional depth) target; resized in place, reused between frames.
class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget() { Release(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Recreates the attachments only when the size or format changes.
    void Ensure(int width, int height, bool depth, GLenum colourFormat = GL_RGBA8);
    void Bind() const;
    void Release();

    GLuint framebuffer() const { return fbo_; }
    GLuint colour() const { return colour_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool hasDepth_ = false;
    GLenum format_ = 0;
};

// A depth-only target for the sun's shadow map.
class DepthTarget {
  public:
    DepthTarget() = default;
    ~DepthTarget() { Release(); }
    DepthTarget(const DepthTarget&) = delete;
    DepthTarget& operator=(const DepthTarget&) = delete;

    void Ensure(int size);
    void Bind() const;
    void Release();
    GLuint texture() const { return depth_; }
    int size() const { return size_; }

  private:
    GLuint fbo_ = 0, depth_ = 0;
    int size_ = 0;
};

}  // namespace lh::app::gl
