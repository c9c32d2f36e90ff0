// CPU-side RGBA images: load from and save to PNG files (and the other formats SDL_image reads).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng
{

// 8-bit RGBA pixels, row by row from the top row, four bytes per pixel (R, G, B, A).
struct Image
{
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int width, int height) : w(width), h(height), rgba(static_cast<size_t>(width) * height * 4, 0) {}

    bool Empty() const { return w <= 0 || h <= 0; }
    // True when the pixel buffer holds exactly w * h pixels.
    bool Valid() const { return w > 0 && h > 0 && rgba.size() == static_cast<size_t>(w) * h * 4; }
    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
    uint8_t Alpha(int x, int y) const { return At(x, y)[3]; }
};

// Reads an image file into RGBA. On failure returns nothing and, when given, fills `error`.
std::optional<Image> LoadImage(const std::string& path, std::string* error = nullptr);

// Writes the image as a PNG file. On failure returns false and, when given, fills `error`.
bool SavePng(const std::string& path, const Image& image, std::string* error = nullptr);

} // namespace eng
