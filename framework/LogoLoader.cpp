#include "framework/LogoLoader.h"

#include "framework/ScreenFader.h"
#include "framework/SoundSwitches.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"

namespace fw
{

void LogoLoader::Awake() { fw::SoundSwitches::Init(); }

void LogoLoader::Start() { StartCoroutine(LoadLoadingScene()); }

eng::Co LogoLoader::LoadLoadingScene()
{
    co_await eng::EndOfFrame();
    m_async = eng::SceneManager::Get().LoadSceneAsync(kLoadingScene, eng::LoadSceneMode::Additive);
    if (!m_async)
        co_return;
    m_async->allowSceneActivation = false;
    // A held load stops at 0.9, so this is always reached.
    while (m_async->progress() <= 0.85f)
        co_await eng::NextFrame();
    m_async->allowSceneActivation = true;
    m_async.reset();
}

void LogoJingle::Start()
{
    if (!fw::SoundSwitches::SoundIsOn)
        return;
    if (auto* source = GetComponent<eng::AudioSource>())
        source->Play();
}

void LogoSequence::Start()
{
    if (ScreenFader* f = ScreenFader::Instance())
        f->LoadScene(m_nextScene, 2);
}

} // namespace fw
