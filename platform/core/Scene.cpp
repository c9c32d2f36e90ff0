/*
 * Owns the objects of each scene and brings scenes in and out of the running game. A load request
 * checks the name and joins a queue; ProcessLoads advances the head of that queue and passes it to
 * DoLoad, which clears the old scenes for a single load, creates the new one and runs its builder.
 * LoadSceneNow goes to DoLoad directly. Kept-alive objects sit in a scene outside the normal list,
 * so loads and unloads by name do not reach it; Reset replaces it.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld2D.h"

#include <algorithm>

namespace eng
{

Scene::Scene(std::string name) : m_name(std::move(name)) {}

// The loop relies on DestroyNow taking the object out of m_roots; otherwise the front would stay
// the same and it would not end.
Scene::~Scene()
{
    // Roots go first-to-last; each takes its children with it.
    while (!m_roots.empty())
        Lifecycle::DestroyNow(*m_roots.front());
    // Members are destroyed in reverse order of declaration, so without this line m_physics would
    // go before any objects still held here.
    m_objects.clear();
}

PhysicsWorld2D& Scene::physics()
{
    if (!m_physics)
        m_physics = std::make_unique<PhysicsWorld2D>();
    return *m_physics;
}

// Searches depth first, parents before children and siblings in order, whether or not objects are
// active. With root A, children B and C, and D under B, the order is A, B, D, C.
GameObject* Scene::Find(const std::string& name) const
{
    for (GameObject* r : m_roots)
    {
        if (r->name() == name)
            return r;
        // Children go on in reverse because the stack is read from its back, so the first child is
        // visited first.
        std::vector<Transform*> stack(r->transform()->children().rbegin(), r->transform()->children().rend());
        while (!stack.empty())
        {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->gameObject()->name() == name)
                return t->gameObject();
            stack.insert(stack.end(), t->children().rbegin(), t->children().rend());
        }
    }
    return nullptr;
}

// Null is ignored, so the result of a Release that found nothing can be passed straight in.
void Scene::Adopt(std::unique_ptr<GameObject> go)
{
    if (go)
        m_objects.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go)
{
    // Objects die in roughly the reverse order they were made: search from the back.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if (it->get() == go)
        {
            std::unique_ptr<GameObject> out = std::move(*it);
            // A reverse iterator's base() is one element further on, so the next one's base() is
            // the element itself: for the last of three, it.base() is end() and this gives index
            // 2.
            m_objects.erase(std::next(it).base());
            return out;
        }
    return nullptr;
}

void Scene::AddRoot(GameObject* go)
{
    if (std::find(m_roots.begin(), m_roots.end(), go) == m_roots.end())
        m_roots.push_back(go);
}

void Scene::RemoveRoot(GameObject* go)
{
    m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), go), m_roots.end());
}

// ---------------------------------------------------------------------------------------------

SceneManager::SceneManager() : m_keepAlive(std::make_unique<Scene>("DontDestroyOnLoad"))
{
    m_keepAlive->m_loaded = true;
}

SceneManager& SceneManager::Get()
{
    static SceneManager sm;
    return sm;
}

// A known name keeps its place and gets the new builder, so names stay unique in the list.
void SceneManager::Register(const std::string& name, Builder build)
{
    for (auto& [n, b] : m_builders)
        if (n == name)
        {
            b = std::move(build);
            return;
        }
    m_builders.emplace_back(name, std::move(build));
}

bool SceneManager::IsRegistered(const std::string& name) const
{
    return std::any_of(m_builders.begin(), m_builders.end(), [&](auto& p) { return p.first == name; });
}

std::vector<std::string> SceneManager::RegisteredNames() const
{
    std::vector<std::string> out;
    for (auto& p : m_builders)
        out.push_back(p.first);
    return out;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode)
{
    auto op = LoadSceneAsync(name, mode);
    if (!op)
        return false;
    // Lifts progress to the 0.9 cap on its first turn. Requests queued earlier still go first.
    op->m_framesLoading = 1000; // no waiting: completes at the next frame start
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode)
{
    if (!IsRegistered(name))
    {
        LogError("unknown scene '" + name + "'");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->m_scene = name;
    op->m_mode = mode;
    m_pending.push_back(op);
    return op;
}

bool SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode)
{
    if (!IsRegistered(name))
    {
        LogError("unknown scene '" + name + "'");
        return false;
    }
    DoLoad(name, mode);
    return true;
}

void SceneManager::ProcessLoads()
{
    // One load advances per frame; loads complete in request order.
    if (m_pending.empty())
        return;
    auto op = m_pending.front();
    // A plain asynchronous load reads 0.45 after its first turn and 0.9 after its second, when it
    // may activate.
    ++op->m_framesLoading;
    // Loading takes a couple of frames so that callers see progress rising.
    op->m_progress = std::min(0.9f, 0.45f * static_cast<float>(op->m_framesLoading));
    // A load held by allowSceneActivation stays at the head, so every request behind it waits too.
    if (op->m_progress < 0.9f || !op->allowSceneActivation)
        return;
    // Dequeued before the builder runs, since a builder may itself queue loads; the local op keeps
    // the operation alive.
    m_pending.erase(m_pending.begin());
    DoLoad(op->m_scene, op->m_mode);
    op->m_progress = 1.0f;
    op->m_done = true;
}

void SceneManager::DoLoad(const std::string& name, LoadSceneMode mode)
{
    // A copy, so the function stays valid if the builder registers scenes and m_builders
    // reallocates.
    Builder build;
    for (auto& [n, b] : m_builders)
        if (n == name)
            build = b;
    if (mode == LoadSceneMode::Single)
    {
        // Cleared first, so code that runs while the objects die does not find a pointer to a
        // dying scene.
        m_active = nullptr;
        m_scenes.clear(); // destroys every object not kept alive
    }
    auto scene = std::make_unique<Scene>(name);
    Scene* raw = scene.get();
    m_scenes.push_back(std::move(scene));
    // Saved and restored so that a builder that loads another scene gets its own scene back as the
    // one being built.
    Scene* prevBuilding = m_building;
    m_building = raw;
    // An additive load takes over as active only when there is no active scene. This is set before
    // the builder runs, so the builder already sees it.
    if (!m_active || mode == LoadSceneMode::Single)
        m_active = raw;
    raw->m_loaded = true;
    if (build)
        build(*raw);
    m_building = prevBuilding;
}

// Removes only the first scene of that name; additive loads can create several. If the active
// scene goes, the oldest one left takes its place.
void SceneManager::UnloadScene(const std::string& name)
{
    for (auto it = m_scenes.begin(); it != m_scenes.end(); ++it)
        if ((*it)->name() == name)
        {
            if (m_active == it->get())
                m_active = nullptr;
            m_scenes.erase(it);
            if (!m_active && !m_scenes.empty())
                m_active = m_scenes.front().get();
            return;
        }
}

Scene* SceneManager::GetSceneByName(const std::string& name) const
{
    for (auto& s : m_scenes)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const
{
    std::vector<Scene*> out;
    if (!m_keepAlive->roots().empty())
        out.push_back(m_keepAlive.get());
    for (auto& s : m_scenes)
        out.push_back(s.get());
    return out;
}

// Builders and listeners stay registered for the next run. Listeners come last, when the old
// scenes, pending loads and coroutines are gone. References from keepAliveScene() do not survive
// this call.
void SceneManager::Reset()
{
    m_pending.clear();
    m_active = nullptr;
    m_building = nullptr;
    m_scenes.clear();
    m_keepAlive = std::make_unique<Scene>("DontDestroyOnLoad");
    m_keepAlive->m_loaded = true;
    CoroutineScheduler::Get().Clear();
    for (const auto& listener : m_resetListeners)
        listener();
}

void SceneManager::AddResetListener(std::function<void()> listener) { m_resetListeners.push_back(std::move(listener)); }

} // namespace eng
