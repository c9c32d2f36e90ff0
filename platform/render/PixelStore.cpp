// The store of set-aside pixels (see PixelStore.h): a texture and framebuffer of the off-screen GL
// output's size, filled and emptied with glBlitFramebuffer. The GL calls are looked up by name,
// beside SDL's renderer, and every GL state they touch is put back.
#include "platform/render/PixelStore.h"

#include <algorithm>
#include <cstring>

namespace eng::device
{

bool PixelStore::Load()
{
    auto get = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    m_blit = reinterpret_cast<BlitFn>(get("glBlitFramebuffer"));
    m_genTextures = reinterpret_cast<void (*)(int, unsigned*)>(get("glGenTextures"));
    m_deleteTextures = reinterpret_cast<void (*)(int, const unsigned*)>(get("glDeleteTextures"));
    m_bindTexture = reinterpret_cast<void (*)(unsigned, unsigned)>(get("glBindTexture"));
    m_texImage = reinterpret_cast<TexImageFn>(get("glTexImage2D"));
    m_genFramebuffers = reinterpret_cast<void (*)(int, unsigned*)>(get("glGenFramebuffers"));
    m_deleteFramebuffers = reinterpret_cast<void (*)(int, const unsigned*)>(get("glDeleteFramebuffers"));
    m_bindFramebuffer = reinterpret_cast<void (*)(unsigned, unsigned)>(get("glBindFramebuffer"));
    m_attach = reinterpret_cast<void (*)(unsigned, unsigned, unsigned, unsigned, int)>(get("glFramebufferTexture2D"));
    m_status = reinterpret_cast<unsigned (*)(unsigned)>(get("glCheckFramebufferStatus"));
    m_getIntegers = reinterpret_cast<void (*)(unsigned, int*)>(get("glGetIntegerv"));
    m_isEnabled = reinterpret_cast<unsigned char (*)(unsigned)>(get("glIsEnabled"));
    m_enable = reinterpret_cast<void (*)(unsigned)>(get("glEnable"));
    m_disable = reinterpret_cast<void (*)(unsigned)>(get("glDisable"));
    m_getError = reinterpret_cast<unsigned (*)()>(get("glGetError"));
    m_getString = reinterpret_cast<const unsigned char* (*)(unsigned)>(get("glGetString"));
    const auto* version = m_getString ? m_getString(kVersion) : nullptr;
    // glBlitFramebuffer is OpenGL ES 3's ("OpenGL ES 3.2 Mesa ..."); a 2.0 context may still
    // hand out the pointer.
    const bool es3 = version && std::strncmp(reinterpret_cast<const char*>(version), "OpenGL ES ", 10) == 0 &&
                     version[10] >= '3' && version[10] <= '9';
    m_loaded = es3 && m_blit && m_genTextures && m_deleteTextures && m_bindTexture && m_texImage && m_genFramebuffers &&
               m_deleteFramebuffers && m_bindFramebuffer && m_attach && m_status && m_getIntegers && m_isEnabled &&
               m_enable && m_disable && m_getError;
    return m_loaded;
}

bool PixelStore::Make(SDL_Renderer* r, int w, int h)
{
    if (m_fbo && m_w == w && m_h == h)
        return true;
    Free(r);
    if (!m_loaded)
        return false;
    SDL_RenderFlush(r);
    int texture = 0, read = 0, draw = 0;
    m_getIntegers(kTextureBinding2D, &texture);
    m_getIntegers(kReadFramebufferBinding, &read);
    m_getIntegers(kDrawFramebufferBinding, &draw);
    while (m_getError() != 0)
    {
    }
    m_genTextures(1, &m_texture);
    m_bindTexture(kTexture2D, m_texture);
    // The output's own layout (blue, green, red, alpha bytes), so copies are plain rows.
    m_texImage(kTexture2D, 0, kBgra, w, h, 0, kBgra, kUnsignedByte, nullptr);
    m_genFramebuffers(1, &m_fbo);
    m_bindFramebuffer(kReadFramebuffer, m_fbo);
    m_attach(kReadFramebuffer, kColorAttachment0, kTexture2D, m_texture, 0);
    const bool ok = m_status(kReadFramebuffer) == kFramebufferComplete && m_getError() == 0;
    m_bindFramebuffer(kReadFramebuffer, static_cast<unsigned>(read));
    m_bindFramebuffer(kDrawFramebuffer, static_cast<unsigned>(draw));
    m_bindTexture(kTexture2D, static_cast<unsigned>(texture));
    m_w = w, m_h = h;
    if (!ok)
        Free(r);
    return ok;
}

void PixelStore::Free(SDL_Renderer* r)
{
    if (m_fbo && r)
    {
        SDL_RenderFlush(r);
        m_deleteFramebuffers(1, &m_fbo);
        m_deleteTextures(1, &m_texture);
    }
    m_fbo = m_texture = 0;
    m_w = m_h = 0;
}

void PixelStore::Copy(SDL_Renderer* r, const SDL_Rect* rects, size_t n, bool take)
{
    if (!m_fbo || n == 0)
        return;
    SDL_RenderFlush(r); // what SDL has batched lands first
    int read = 0, draw = 0;
    m_getIntegers(kReadFramebufferBinding, &read);
    m_getIntegers(kDrawFramebufferBinding, &draw);
    const bool scissor = m_isEnabled(kScissorTest) != 0;
    if (scissor)
        m_disable(kScissorTest);
    // The output counts rows from the bottom; the store holds them as the output's memory
    // does, so a row of the output is a row of the store, upside down in GL's terms.
    if (take)
        m_bindFramebuffer(kDrawFramebuffer, m_fbo);
    else
        m_bindFramebuffer(kReadFramebuffer, m_fbo);
    for (size_t i = 0; i < n; ++i)
    {
        const SDL_Rect& a = rects[i];
        const int x0 = std::max(0, a.x), x1 = std::min(m_w, a.x + a.w);
        const int y0 = std::max(0, a.y), y1 = std::min(m_h, a.y + a.h);
        if (x0 >= x1 || y0 >= y1)
            continue;
        if (take)
            m_blit(x0, m_h - y1, x1, m_h - y0, x0, y1, x1, y0, kColorBufferBit, kNearest);
        else
            m_blit(x0, y0, x1, y1, x0, m_h - y0, x1, m_h - y1, kColorBufferBit, kNearest);
    }
    m_bindFramebuffer(kReadFramebuffer, static_cast<unsigned>(read));
    m_bindFramebuffer(kDrawFramebuffer, static_cast<unsigned>(draw));
    if (scissor)
        m_enable(kScissorTest);
}

} // namespace eng::device
