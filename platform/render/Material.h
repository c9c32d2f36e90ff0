// A material: a shader name, a main texture and a tint, shared by the renderers that use it.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace eng
{

struct Material
{
    std::string name;
    std::string shader = "Sprites/Default";
    TexturePtr mainTexture;
    Color color = Color::White();
    BlendMode blendMode = BlendMode::Alpha;

    // A shader name containing "Additive" draws additively.
    static std::shared_ptr<Material> Create(std::string shader = "Sprites/Default", TexturePtr texture = nullptr,
                                            std::string name = {});
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace eng
