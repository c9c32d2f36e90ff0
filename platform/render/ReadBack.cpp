// Reading pixels back from the render device: the output as an image, a screenshot as a PNG (now
// or of the next presented frame), and the pixels of one of its textures.
#include "platform/render/RenderDevice.h"

#include "platform/core/Log.h"
#include "platform/render/RenderDeviceInternal.h"

namespace eng
{

// There is one slot: a second call before the shot is taken replaces the path.
void RenderDevice::QueueScreenshot(const std::string& path) { m_pendingScreenshot = path; }

// SDL reads pixels from a render target, so the texture is first drawn into a temporary one. `w`
// and `h` should be its real size, as the copy stretches to fill the target. After a failed read
// `rgba` may hold only zeros, so go by the result.
bool RenderDevice::ReadTexture(void* native, int w, int h, std::vector<uint8_t>& rgba) const
{
    SDL_Renderer* r = m_impl->renderer;
    auto* source = static_cast<SDL_Texture*>(native);
    SDL_Texture* target =
        r && source ? SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
    if (!target)
    {
        LogError(std::string("cannot read a texture back: ") + SDL_GetError());
        return false;
    }
    // A plain copy of every pixel, whatever the texture is drawn with otherwise.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureScaleMode(source, &scale);
    SDL_GetTextureColorMod(source, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(source, &ca);
    // Blending would mix the pixels with the target, and the colour and alpha mods would tint
    // them.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_Texture* was = SDL_GetRenderTarget(r);
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    bool ok = SDL_SetRenderTarget(r, target) == 0 && SDL_RenderCopy(r, source, nullptr, nullptr) == 0 &&
              SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
    // Logged before the restoring calls, which could replace SDL's error text.
    if (!ok)
        LogError(std::string("cannot read a texture back: ") + SDL_GetError());
    // The old target is set again before the temporary one, still current until then, is
    // destroyed.
    SDL_SetRenderTarget(r, was);
    SDL_DestroyTexture(target);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureScaleMode(source, scale);
    SDL_SetTextureColorMod(source, cr, cg, cb);
    SDL_SetTextureAlphaMod(source, ca);
    return ok;
}

Image RenderDevice::ReadPixels() const
{
    SDL_Renderer* r = m_impl->renderer;
    if (!r || m_width <= 0 || m_height <= 0)
        return {};
    // SDL_RenderReadPixels sees only what has reached the current target, so SendPending runs
    // first.
    m_impl->SendPending(!IsSoftware(), m_invalid, m_width, m_height);
    Image img(m_width, m_height);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), m_width * 4) != 0)
    {
        LogError(std::string("cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return img;
}

bool RenderDevice::SaveScreenshot(const std::string& path) const
{
    Image img = ReadPixels();
    // An empty image stands for no renderer, no size or a failed read alike; the last has already
    // logged a line of its own.
    if (img.Empty())
    {
        LogError("cannot save a screenshot to '" + path + "': nothing is being drawn");
        return false;
    }
    std::string error;
    if (!SavePng(path, img, &error))
    {
        LogError(error);
        return false;
    }
    return true;
}

} // namespace eng
