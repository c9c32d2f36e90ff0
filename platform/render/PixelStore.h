// The store of set-aside pixels of the off-screen GL output (the backdrop under a frame's changes,
// the picture under a fade's veil). Only platform/render's device sources include it.
#pragma once

#include <SDL.h>

#include <cstddef>

namespace eng::device
{

// Pixels set aside from the off-screen GL output and put back, copied as they are (the software
// GPU copies rows of memory when the layout matches the output's, as it does here): a picture
// that stays the same under what changes costs a copy instead of drawing its layers again. Done
// with GL calls of its own beside SDL's renderer, so every GL state it touches is put back.
class PixelStore
{
  public:
    // Loads the GL calls it needs; false when the context lacks them (then nothing is stored).
    bool Load();
    bool loaded() const { return m_loaded; }
    bool made() const { return m_fbo != 0; }

    // A store of w x h pixels; false when it cannot be made.
    bool Make(SDL_Renderer* r, int w, int h);
    void Free(SDL_Renderer* r);

    // Copies rectangles of the output (pixels, top-left origin) into the store, or back out of
    // it, to the same place. The output is the renderer's current target: the off-screen window.
    void Take(SDL_Renderer* r, const SDL_Rect* rects, size_t n) { Copy(r, rects, n, true); }
    void Put(SDL_Renderer* r, const SDL_Rect* rects, size_t n) { Copy(r, rects, n, false); }

  private:
    using BlitFn = void (*)(int, int, int, int, int, int, int, int, unsigned, unsigned);
    using TexImageFn = void (*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
    static constexpr unsigned kVersion = 0x1F02, kTexture2D = 0x0DE1, kTextureBinding2D = 0x8069, kBgra = 0x80E1,
                              kUnsignedByte = 0x1401, kReadFramebuffer = 0x8CA8, kDrawFramebuffer = 0x8CA9,
                              kReadFramebufferBinding = 0x8CAA, kDrawFramebufferBinding = 0x8CA6,
                              kColorAttachment0 = 0x8CE0, kFramebufferComplete = 0x8CD5, kScissorTest = 0x0C11,
                              kColorBufferBit = 0x4000, kNearest = 0x2600;
    void Copy(SDL_Renderer* r, const SDL_Rect* rects, size_t n, bool take);

    bool m_loaded = false;
    unsigned m_texture = 0, m_fbo = 0;
    int m_w = 0, m_h = 0;
    BlitFn m_blit = nullptr;
    void (*m_genTextures)(int, unsigned*) = nullptr;
    void (*m_deleteTextures)(int, const unsigned*) = nullptr;
    void (*m_bindTexture)(unsigned, unsigned) = nullptr;
    TexImageFn m_texImage = nullptr;
    void (*m_genFramebuffers)(int, unsigned*) = nullptr;
    void (*m_deleteFramebuffers)(int, const unsigned*) = nullptr;
    void (*m_bindFramebuffer)(unsigned, unsigned) = nullptr;
    void (*m_attach)(unsigned, unsigned, unsigned, unsigned, int) = nullptr;
    unsigned (*m_status)(unsigned) = nullptr;
    void (*m_getIntegers)(unsigned, int*) = nullptr;
    unsigned char (*m_isEnabled)(unsigned) = nullptr;
    void (*m_enable)(unsigned) = nullptr;
    void (*m_disable)(unsigned) = nullptr;
    unsigned (*m_getError)() = nullptr;
    const unsigned char* (*m_getString)(unsigned) = nullptr;
};

} // namespace eng::device
