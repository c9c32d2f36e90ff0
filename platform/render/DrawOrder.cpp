// Collecting and sorting the renderers of the world pass.
#include "platform/render/DrawOrder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <algorithm>

namespace eng
{

namespace
{

// Walks the root objects of the loaded scenes, copies the sort keys of each visible renderer into
// a flat list, sorts that list and returns the bare pointers. The keys are read once, before
// sorting, so a comparison only looks at plain numbers. The list is scratch memory kept per
// thread: its contents live for one call, its capacity for the next.
struct Entry
{
    int layer;
    int order;
    float z;
    int index;
    Renderer* r;
};

bool Overlaps(const Bounds& a, const Bounds& b)
{
    Vector3 amn = a.min(), amx = a.max(), bmn = b.min(), bmx = b.max();
    return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y;
}

} // namespace

std::vector<Renderer*> CollectRenderers(const Camera* cullCamera)
{
    thread_local std::vector<Entry> entries;
    entries.clear();
    const Bounds view = cullCamera ? cullCamera->viewBounds() : Bounds{};
    int index = 0;
    for (Scene* scene : SceneManager::Get().loadedScenes())
        for (GameObject* root : scene->roots())
            for (Renderer* r : root->GetComponentsInChildren<Renderer>(false))
            {
                if (!r->enabled() || r->IsBeingDestroyed())
                    continue;
                // Only x and y are compared, so depth never culls, and bounds that just touch the
                // view's edge are kept.
                if (cullCamera && !Overlaps(r->bounds(), view))
                    continue;
                entries.push_back({r->sortingLayerID(), r->sortingOrder(), r->transform()->position().z, index++, r});
            }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b)
              {
                  if (a.layer != b.layer)
                      return a.layer < b.layer;
                  if (a.order != b.order)
                      return a.order < b.order;
                  if (a.z != b.z)
                      return a.z > b.z;
                  // std::sort is not stable; the running index settles ties, so equal renderers
                  // keep their order from frame to frame.
                  return a.index < b.index;
              });
    std::vector<Renderer*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries)
        out.push_back(e.r);
    return out;
}

} // namespace eng
