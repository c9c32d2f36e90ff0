/*
 * Finds the level catalogue, or makes it on an object that outlives scene changes, loads its data
 * and installs the function that builds level templates from its entries.
 */
#include "content/CatalogueSetup.h"

#include "content/LevelObjectFactory.h"
#include "platform/core/GameObject.h"
#include "progress/LevelCatalogue.h"

namespace game
{

LevelCatalogue* EnsureCatalogue(std::string& error)
{
    if (LevelCatalogue* catalogue = LevelCatalogue::Find())
        return catalogue;
    eng::GameObject* go = eng::GameObject::Create("LevelCatalogue");
    eng::DontDestroyOnLoad(go);
    LevelCatalogue* m = go->AddComponent<LevelCatalogue>();
    error = m->LoadCatalogue();
    // An empty text means the load succeeded; otherwise the new object goes again and the reason
    // stays in `error`.
    if (!error.empty())
    {
        eng::Destroy(go);
        return nullptr;
    }
    m->SetTemplateMaker(
        [](const LevelEntry& e)
        {
            return MakeLevelTemplate(
                e.object,
                {.id = e.id, .special = e.special, .blockIDOverride = e.blockIDOverride, .endlessDiff = e.endlessDiff});
        });
    return m;
}

} // namespace game
