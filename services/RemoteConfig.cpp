/*
 * Runs the manager's life: Awake claims the single place in the running game, Start prepares the
 * client and schedules the fetch, and OnDestroy gives the place up. Defaults sit in a map kept by
 * the current game, filled through AddDefaultRemoteCfg and read by InitializeService, so they must
 * be registered before that call. When dependencies are not available at once, the defaults are
 * handed over later, from the repair callback.
 */
#include "services/RemoteConfig.h"

#include "framework/GameContext.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "services/RemoteValues.h"

namespace game
{
namespace
{
// The defaults handed to the service, gathered for the run.
struct RemoteDefaults
{
    std::map<std::string, nlohmann::json> values;
};
} // namespace

RemoteConfig* RemoteConfig::Find()
{
    fw::Game* game = fw::Game::Running();
    return game ? game->Find<RemoteConfig>() : nullptr;
}

std::map<std::string, nlohmann::json>& RemoteConfig::RemoteConfigDefaults()
{
    return fw::Game::Current().Part<RemoteDefaults>().values;
}

void RemoteConfig::AddDefaultRemoteCfg(const std::string& key, nlohmann::json value)
{
    // emplace reports true only for a new key, so adding 5 and then 7 under one key keeps 5 and
    // logs once.
    if (RemoteConfigDefaults().emplace(key, std::move(value)).second)
        eng::Log("Added remote key: " + key);
}

void RemoteConfig::Awake()
{
    if (!fw::Game::Current().Register(this))
    {
        eng::Destroy(gameObject());
        return;
    }
    eng::DontDestroyOnLoad(gameObject());
}

void RemoteConfig::OnDestroy()
{
    if (fw::Game* game = fw::Game::Running())
        game->Unregister(this);
}

void RemoteConfig::Start()
{
    // A duplicate whose object is being destroyed must not register defaults or start a second
    // fetch.
    if (Find() != this)
        return;
    PreSetupService();
    m_dependencyStatus = m_client->CheckDependencies();
    if (m_dependencyStatus == eng::RemoteDependencyStatus::Available)
        InitializeService();
    else
    {
        // The repair may finish after this object is gone; the Ref then gives null and the
        // callback does nothing.
        eng::Ref<RemoteConfig> self(this);
        m_client->FixDependencies(
            [self](eng::RemoteDependencyStatus)
            {
                RemoteConfig* m = self.Get();
                if (!m)
                    return;
                // The callback's own status argument is ignored; the client is asked again.
                m->m_dependencyStatus = m->m_client->CheckDependencies();
                if (m->m_dependencyStatus == eng::RemoteDependencyStatus::Available)
                {
                    m->InitializeService();
                    return;
                }
                m->m_initializeFailed = true;
                eng::LogError("Could not resolve all remote configuration dependencies: " +
                              std::to_string(static_cast<int>(m->m_dependencyStatus)));
            });
    }
    StartCoroutine(FetchAfterASecond());
}

eng::Co RemoteConfig::FetchAfterASecond()
{
    co_await eng::Seconds(1.0f);
    RemoteValues::FetchDataAsync(*this);
}

void RemoteConfig::InitializeService()
{
    m_client->SetDefaults(RemoteConfigDefaults());
    eng::Log("RemoteConfig configured and ready!");
}

void RemoteConfig::OnRemoteConfigComplete(bool) {}

} // namespace game
