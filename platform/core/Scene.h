// Scenes: named sets of root objects, built by a registered function, loaded single or additive.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng
{

class GameObject;
class PhysicsWorld2D;

class Scene
{
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    bool isLoaded() const { return m_loaded; }
    // Root objects in order.
    const std::vector<GameObject*>& roots() const { return m_roots; }
    size_t objectCount() const { return m_objects.size(); }
    // The first root or descendant with that name, or null.
    GameObject* Find(const std::string& name) const;

    // The scene's 2D physics world, created on first use.
    PhysicsWorld2D& physics();
    bool hasPhysics() const { return m_physics != nullptr; }

  private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Lifecycle;
    friend void DontDestroyOnLoad(GameObject*);

    void Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);

    std::string m_name;
    bool m_loaded = false;
    std::vector<std::unique_ptr<GameObject>> m_objects; // owns every object of the scene
    std::vector<GameObject*> m_roots;
    std::unique_ptr<PhysicsWorld2D> m_physics;
};

enum class LoadSceneMode
{
    Single,
    Additive,
};

// Progress of an asynchronous load. Activation can be held: the load then waits at 0.9.
class AsyncOperation
{
  public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    std::string m_scene;
    LoadSceneMode m_mode = LoadSceneMode::Single;
    float m_progress = 0;
    bool m_done = false;
    int m_framesLoading = 0;
};

class SceneManager
{
  public:
    using Builder = std::function<void(Scene&)>;

    static SceneManager& Get();

    // content/ registers every scene by name with the function that builds its objects.
    void Register(const std::string& name, Builder build);
    bool IsRegistered(const std::string& name) const;
    std::vector<std::string> RegisteredNames() const;

    // Loads at the start of the next frame. False (and a log line) for an unknown name.
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over a few frames; returns null for an unknown name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads right now (tests and start-up).
    bool LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(const std::string& name);

    Scene* activeScene() const { return m_active; }
    void SetActiveScene(Scene* s) { m_active = s; }
    Scene* GetSceneByName(const std::string& name) const;
    // Loaded scenes in load order; the keep-alive scene comes first when it has objects.
    std::vector<Scene*> loadedScenes() const;
    Scene& keepAliveScene() { return *m_keepAlive; }
    Scene* sceneBeingBuilt() const { return m_building; }

    // Frame loop: advances pending loads (start of frame).
    void ProcessLoads();
    // Removes every scene and object: the end of a run (the tests and the harness start the
    // game many times in one process). Then tells every reset listener, in the order they were
    // added, that the next run starts from nothing.
    void Reset();
    void AddResetListener(std::function<void()> listener);

  private:
    SceneManager();
    void DoLoad(const std::string& name, LoadSceneMode mode);

    std::vector<std::pair<std::string, Builder>> m_builders;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_keepAlive;
    Scene* m_active = nullptr;
    Scene* m_building = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> m_pending;
    std::vector<std::function<void()>> m_resetListeners;
};

} // namespace eng
