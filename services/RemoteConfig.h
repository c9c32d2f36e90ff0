// The generic manager of the remote-configuration service: at start it registers the defaults
// (through PreSetupService), checks the service's dependencies, hands it the defaults, and one
// second after the start fetches once, with no cache. Derived managers decide which keys to
// register and what to do with the answer (OnRemoteConfigComplete).
//
// The first manager becomes the instance and is kept across scene changes; a later one removes
// its own object.
#pragma once

#include "platform/core/Component.h"
#include "platform/online/RemoteConfigClient.h"

#include <map>
#include <string>

namespace game
{

class RemoteConfig : public eng::Component
{
  public:
    static RemoteConfig* Find();

    // Adds key -> value to the defaults unless the key is there already (the first one wins).
    static void AddDefaultRemoteCfg(const std::string& key, nlohmann::json value);
    static std::map<std::string, nlohmann::json>& RemoteConfigDefaults();

    bool m_fetchPending = false; // a fetch is under way (RemoteValues)
    // The service; tests hand in one over their own downloader before the first frame.
    eng::RemoteConfigClient& client() const { return *m_client; }
    void UseClient(eng::RemoteConfigClient* client) { m_client = client; }
    // The service's dependencies could not be made available: no fetch this run.
    bool InitializeFailed() const { return m_initializeFailed; }

    // The fetch has ended (success: new values are active). Called on the main loop.
    virtual void OnRemoteConfigComplete(bool success);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual void PreSetupService() {}
    // Gives the service the defaults.
    virtual void InitializeService();

  private:
    eng::Co FetchAfterASecond();

    eng::RemoteConfigClient* m_client = &eng::RemoteConfigClient::Get();
    bool m_initializeFailed = false;
    eng::RemoteDependencyStatus m_dependencyStatus = eng::RemoteDependencyStatus::UnavailableOther;
};

} // namespace game
