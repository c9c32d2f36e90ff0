#include "framework/GameContext.h"

#include "platform/ads/DesktopAdService.h"
#include "platform/core/Ambient.h"
#include "platform/core/AppPause.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/Settings.h"
#include "platform/online/GamesClient.h"
#include "platform/render/PictureLoader.h"

#include <cstdio>
#include <cstdlib>

namespace fw
{

namespace
{
// The app's one running game: the process runs one game at a time, and code that is not
// handed the game finds it here.
Game* g_current = nullptr;

// What the platform keeps for one run (its services are one per process) starts and ends
// clean with each game, as a new process would find it.
void ResetPlatformRun()
{
    eng::AppPause::Reset();
    eng::Ambient::Reset();
    eng::DesktopAdService::Get().Reset();
    eng::GamesClient::Get().SignOut();
    eng::Settings::Get().ClearOverrides();
    eng::MainThreadQueue::Get().Clear();
    eng::Input::Reset();
    eng::Time::Reset();
}
} // namespace

Game::Game() { ResetPlatformRun(); }

Game::~Game()
{
    End();
    if (g_current == this)
        g_current = nullptr;
}

void Game::End()
{
    if (m_ending)
        return;
    m_ending = true;
    Game* was = SetCurrent(this);
    // Scene objects first: their components may still use the owned parts as they go.
    eng::SceneManager::Get().Reset();
    eng::PictureLoader::Get().Shutdown();
    eng::Engine::Get().hooks() = {};
    m_registered.clear();
    while (!m_owned.empty())
    {
        std::shared_ptr<void> last = std::move(m_owned.back().object);
        m_owned.pop_back();
        last.reset(); // destroyed here, after it left the list: a lookup from its destructor finds nothing
    }
    ResetPlatformRun();
    SetCurrent(was);
}

Game& Game::Current()
{
    if (!g_current)
    {
        std::fputs("fatal: the game's parts were asked for with no game running\n", stderr);
        std::abort();
    }
    return *g_current;
}

Game* Game::Running() { return g_current; }

Game* Game::SetCurrent(Game* game) { return std::exchange(g_current, game); }

void* Game::FindRegistered(std::type_index type) const
{
    auto it = m_registered.find(type);
    if (it == m_registered.end())
        return nullptr;
    const RegisteredPart& r = it->second;
    if (r.owned)
    {
        eng::Object* owner = r.owner.Get();
        if (!owner)
            return nullptr;
        if (auto* c = dynamic_cast<eng::Component*>(owner);
            c && (c->IsBeingDestroyed() || (c->gameObject() && c->gameObject()->IsBeingDestroyed())))
            return nullptr;
    }
    return r.part;
}

eng::GameObject* Game::MakeKeptObject(const char* name)
{
    eng::GameObject* go = eng::GameObject::Create(name);
    eng::DontDestroyOnLoad(go);
    return go;
}

void Game::Forget(std::type_index type)
{
    for (auto it = m_owned.begin(); it != m_owned.end(); ++it)
        if (it->type == type)
        {
            std::shared_ptr<void> old = std::move(it->object);
            m_owned.erase(it);
            return;
        }
}

} // namespace fw
