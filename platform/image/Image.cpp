// Image file reading and writing through SDL_image.
#include "platform/image/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace eng
{

namespace
{

// Lets callers pass null when they don't want the text.
void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

} // namespace

std::optional<Image> LoadImage(const std::string& path, std::string* error)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
    {
        SetError(error, "cannot read image '" + path + "': " + IMG_GetError());
        return std::nullopt;
    }
    // RGBA32 is R, G, B, A in memory order whatever the machine's byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a new surface, so the loaded one is released here, before the check, on
    // success and failure alike.
    SDL_FreeSurface(loaded);
    if (!rgba)
    {
        SetError(error, "cannot convert image '" + path + "': " + SDL_GetError());
        return std::nullopt;
    }
    if (rgba->w <= 0 || rgba->h <= 0)
    {
        SDL_FreeSurface(rgba);
        SetError(error, "image '" + path + "' has no pixels");
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because a surface row may be padded: pitch can exceed w * 4, while Image
    // rows are packed tightly.
    for (int y = 0; y < image.h; ++y)
        std::memcpy(image.At(0, y), src + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(image.w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool SavePng(const std::string& path, const Image& image, std::string* error)
{
    // SDL will read w * 4 bytes for each of h rows straight from the buffer, so its size must
    // match first.
    if (!image.Valid())
    {
        SetError(error, "cannot save '" + path + "': the image is empty or its pixel data has the wrong size");
        return false;
    }
    // The surface borrows the image's pixels without copying them, so the image must outlive it.
    // The cast only satisfies SDL's non-const parameter.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.w, image.h,
                                                              32, image.w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
    {
        SetError(error, "cannot save '" + path + "': " + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    // Frees the surface but not the borrowed pixels, and comes before the rc check so that both
    // outcomes release it.
    SDL_FreeSurface(surface);
    if (rc != 0)
    {
        SetError(error, "cannot write '" + path + "': " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace eng
