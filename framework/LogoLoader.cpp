/*
 * Runs the logo scene's start-up: sound switches first, then a load of the loading scene that is
 * held back until it is nearly done. The jingle and the sequence work independently of that load;
 * the sequence does nothing when there is no fader.
 */
#include "framework/LogoLoader.h"

#include "framework/ScreenFader.h"
#include "framework/SoundSwitches.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace fw
{

void LogoLoader::Awake() { fw::SoundSwitches::Init(); }

void LogoLoader::Start() { StartCoroutine(LoadLoadingScene()); }

eng::Co LogoLoader::LoadLoadingScene()
{
    co_await eng::EndOfFrame();
    m_loadingSceneLoad = eng::SceneManager::Get().LoadSceneAsync(kLoadingScene, eng::LoadSceneMode::Additive);
    if (!m_loadingSceneLoad)
        co_return;
    m_loadingSceneLoad->allowSceneActivation = false;
    // A held load stops at 0.9, so this is always reached.
    while (!ReadyToActivate(m_loadingSceneLoad->progress()))
        co_await eng::NextFrame();
    m_loadingSceneLoad->allowSceneActivation = true;
    m_loadingSceneLoad.reset();
}

void LogoJingle::Start()
{
    auto* source = GetComponent<eng::AudioSource>();
    if (!fw::SoundSwitches::SoundIsOn() || !source)
        return;
    source->Play();
    // Asks the source instead of assuming it started: if it did not, the flag stays false and
    // Update never destroys the object.
    m_playing = source->isPlaying();
    if (m_playing && !transform()->parent())
        eng::DontDestroyOnLoad(gameObject());
}

void LogoJingle::Update()
{
    const auto* source = GetComponent<eng::AudioSource>();
    // A source that has gone counts as finished, so the object is still removed.
    if (m_playing && (!source || !source->isPlaying()))
    {
        m_playing = false;
        eng::Destroy(gameObject());
    }
}

void LogoSequence::Start()
{
    if (ScreenFader* f = ScreenFader::Find())
        f->LoadScene(m_nextScene, 2);
}

} // namespace fw
