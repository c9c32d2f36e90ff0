// Material construction.
#include "platform/render/Material.h"

namespace eng
{

// Builds a shared material from its parts and derives the blend mode from the shader name.
std::shared_ptr<Material> Material::Create(std::string shader, TexturePtr texture, std::string name)
{
    auto m = std::make_shared<Material>();
    // The search is case-sensitive and must run before the name is moved away.
    m->blendMode = shader.find("Additive") != std::string::npos ? BlendMode::Additive : BlendMode::Alpha;
    m->shader = std::move(shader);
    m->mainTexture = std::move(texture);
    m->name = std::move(name);
    return m;
}

} // namespace eng
