// The running game: the long-lived parts of one run (progress store, catalogue, sound, ads,
// remote configuration, games service, page handler, play state, the run's options ...) in one
// place, looked up by type. The app makes one per run and drops it when the run ends; every
// test that starts the game gets a fresh one, and unit tests install their own with GameScope.
//
// Two kinds of part:
// - owned parts: plain objects the game makes on first use (Part<T>()) or is handed (Own), kept
//   until the game ends and destroyed in the reverse order they were made;
// - scene parts: components that live on a scene object (the progress store on its
//   "UserStorage" object, the fader, the pages). They register when they wake and unregister
//   when destroyed; Find<T>() reads through a safe reference, so it never returns a dead one.
//
//   auto& state = fw::Game::Current().Part<PlayState>();
//   if (auto* pages = fw::Game::Current().Find<PageHandler>()) ...
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fw
{

class Game
{
  public:
    // A fresh run: the platform's per-run state (pause, ambient light, the stand-in ad
    // service, the games sign-in, setting overrides, queued main-loop work, input, time) starts
    // clean, as a new process would find it.
    Game();
    // The end of the run (End, if nobody called it); a current game that goes is current no more.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The game the app (or a test's GameScope) made current. Asking with none is a fault of
    // the program: it says so and stops.
    static Game& Current();
    // The current game, or null when none is (for code that may run after the game ended).
    static Game* Running();
    // The running game's registered part of type T; null with no game or no such part.
    template <class T> static T* FindCurrent()
    {
        Game* game = Running();
        return game ? game->Find<T>() : nullptr;
    }
    // Unregisters c from the running game, if there is one (a part's OnDestroy).
    template <class T> static void Leave(T* c)
    {
        if (Game* game = Running())
            game->Unregister(c);
    }
    // Makes `game` current (null: none); returns the one that was.
    static Game* SetCurrent(Game* game);

    // The owned part of type T, made on first use.
    template <class T> T& Part()
    {
        if (T* p = Owned<T>())
            return *p;
        return Own(std::unique_ptr<T>(new T())); // a class may keep its constructor for the game: friend class fw::Game
    }
    // Hands the game a part it then owns; a part of the same type already there is replaced.
    template <class T> T& Own(std::unique_ptr<T> part)
    {
        T& ref = *part;
        const std::type_index key(typeid(T));
        Forget(key);
        m_owned.push_back({key, std::shared_ptr<void>(part.release(), [](void* p) { delete static_cast<T*>(p); })});
        return ref;
    }
    // The owned part of type T if it was made, else null (asking does not make it).
    template <class T> T* Owned() const
    {
        for (const OwnedPart& p : m_owned)
            if (p.type == typeid(T))
                return static_cast<T*>(p.object.get());
        return nullptr;
    }

    // The scene part of type T, registered by `c` when it wakes (T a component). A second live
    // one of the same type is refused (false): the game has one of each.
    template <class T> bool Register(T* c)
    {
        static_assert(std::is_base_of_v<eng::Object, T>, "a part that is no engine object names its owner");
        return Register<T>(c, c);
    }
    // A part the game does not own, looked up as T, that lives as long as `owner` (an engine
    // object, found dead through a safe reference) or, with no owner, until it is unregistered.
    template <class T> bool Register(T* part, const eng::Object* owner)
    {
        const std::type_index key(typeid(T));
        void* now = FindRegistered(key);
        if (now && now != static_cast<void*>(part))
            return false;
        m_registered[key] = {part, eng::Ref<eng::Object>(const_cast<eng::Object*>(owner)), owner != nullptr};
        return true;
    }
    // Registers the component c as the part of type T in place of any other (the newest wins).
    template <class T> void Put(T* c)
    {
        static_assert(std::is_base_of_v<eng::Object, T>);
        m_registered[typeid(T)] = {c, eng::Ref<eng::Object>(c), true};
    }
    template <class T> void Unregister(T* part)
    {
        auto it = m_registered.find(typeid(T));
        if (it != m_registered.end() && (it->second.part == static_cast<void*>(part) || !FindRegistered(it->first)))
            m_registered.erase(it);
    }
    // The registered part of type T, or null (none, or its owner is gone or being destroyed).
    template <class T> T* Find() const { return static_cast<T*>(FindRegistered(typeid(T))); }

    // The scene part of type T, made on first use on an object of its own (named `name`) that is
    // kept across scene changes; null once the game is ending (nothing new is made then).
    template <class T> T* FindOrMake(const char* name)
    {
        if (T* c = Find<T>())
            return c;
        if (m_ending)
            return nullptr;
        eng::GameObject* go = MakeKeptObject(name);
        go->AddComponent<T>(); // its Awake registers it
        return Find<T>();
    }

    // Ends the run, once: every scene object goes (scene parts unregister), the picture loader
    // stops and the frame hooks are cleared, then the owned parts go in the reverse order they
    // were made, then the platform's per-run state is reset. The game is current while its
    // parts go, so their last words still find it.
    void End();
    // True from the start of the game's end: lookups still answer, nothing new is made.
    bool ending() const { return m_ending; }

  private:
    struct OwnedPart
    {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    struct RegisteredPart
    {
        void* part = nullptr;
        eng::Ref<eng::Object> owner;
        bool owned = false; // has an owner whose life it follows
    };
    void* FindRegistered(std::type_index type) const;
    static eng::GameObject* MakeKeptObject(const char* name);
    void Forget(std::type_index type);

    std::vector<OwnedPart> m_owned; // in the order made
    std::unordered_map<std::type_index, RegisteredPart> m_registered;
    bool m_ending = false;
};

// A fresh game, current for the scope's life (unit tests that do not start the app's run);
// the one current before comes back at its end.
class GameScope
{
  public:
    GameScope() : m_previous(Game::SetCurrent(&m_game)) {}
    ~GameScope()
    {
        m_game.End();
        Game::SetCurrent(m_previous);
    }
    GameScope(const GameScope&) = delete;
    GameScope& operator=(const GameScope&) = delete;
    Game& game() { return m_game; }

  private:
    Game m_game;
    Game* m_previous;
};

} // namespace fw
