// The first scene's loaders. LogoLoader reads the sound switches and, one frame later, loads
// the loading scene beside the logo; LogoJingle plays the maker's jingle; LogoSequence is the
// other way out of the logo: it loads its next scene while the logo shows and lets the fader
// switch over.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

#include <memory>
#include <string>
#include <utility>

namespace eng
{
class AsyncOperation;
}

namespace fw
{

class LogoLoader : public eng::Component
{
  public:
    static constexpr const char* kLoadingScene = "LoadingScene";

    // The loading scene comes in once its load is past 0.85 (a held load stops at 0.9).
    static bool ReadyToActivate(float progress) { return progress > 0.85f; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    eng::Co LoadLoadingScene();

    std::shared_ptr<eng::AsyncOperation> m_loadingSceneLoad;
};

// Plays the maker's jingle on its own audio source when sound is on. The logo scene is gone
// long before the jingle ends, so the jingle's object (a root of its own) stays through the
// next scene changes until the jingle has played, and then removes itself.
class LogoJingle : public eng::Component
{
  protected:
    void Start() override;
    void Update() override;

  private:
    bool m_playing = false;
};

class LogoSequence : public eng::Component
{
  public:
    // The scene loaded while the logo shows.
    void SetNextScene(std::string scene) { m_nextScene = std::move(scene); }

  protected:
    void Start() override;

  private:
    std::string m_nextScene = "IngameScene";
};

} // namespace fw
