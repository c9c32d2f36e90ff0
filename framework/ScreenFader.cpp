/*
 * Moves one opacity value between clear and black, and holds back scene switches until the screen
 * is dark. LoadScene, LoadSceneAsync, BeginFade and FadeIn set a direction and a factor; Advance
 * turns those into opacity once a frame, from the overlay pass or, failing that, from CatchUp,
 * with m_advancedFrame keeping the two from both doing it. Update watches the opacity and the
 * load's progress and lets a held load through.
 */
#include "framework/ScreenFader.h"

#include "framework/GameContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

#include <algorithm>

namespace fw
{

ScreenFader* ScreenFader::Find() { return Game::Current().FindOrMake<ScreenFader>("ScreenFader"); }

void ScreenFader::Awake()
{
    if (!Game::Current().Register(this))
    {
        eng::LogWarning("ScreenFader: a second fader was created; it is dropped");
        eng::Destroy(this);
        return;
    }
    // The member starts at 1, so without this a fresh fader would begin black and then clear.
    m_alpha = 0;
    m_overlayPass = eng::Graphics::AddOverlayPass([this] { OnOverlay(); });
}

void ScreenFader::Start() { StartCoroutine(CatchUp()); }

void ScreenFader::OnDestroy()
{
    eng::Graphics::RemoveOverlayPass(m_overlayPass);
    if (Game* game = Game::Running())
        game->Unregister(this);
}

float ScreenFader::LoadScene(const std::string& scene, float speed)
{
    if (scene.empty())
    {
        m_pendingLoad.reset();
        return 0;
    }
    m_pendingLoad = eng::SceneManager::Get().LoadSceneAsync(scene, eng::LoadSceneMode::Single);
    if (m_pendingLoad)
        m_pendingLoad->allowSceneActivation = false;
    // Direction -1 tells Update that the fade to black has not begun. When the load is ready,
    // Update turns it to 1 and resets the factor to 1, so speed applies only until then.
    m_fadeDirection = -1;
    m_speedFactor = speed;
    return 1.0f / m_fadeSpeed;
}

void ScreenFader::LoadSceneAsync(const std::string& scene, float speed)
{
    // An earlier held load, once ready, could otherwise be switched to when this fade reaches
    // black.
    m_pendingLoad.reset();
    if (scene.empty())
        return;
    m_sceneToLoad = scene;
    m_fadeDirection = 1;
    m_speedFactor = speed;
}

float ScreenFader::BeginFade(int direction, float speedFactor)
{
    m_speedFactor = speedFactor;
    m_fadeDirection = direction;
    return 1.0f / (m_fadeSpeed * speedFactor);
}

bool ScreenFader::IsFinished(int direction) const { return direction == -1 ? m_alpha <= 0.001f : m_alpha >= 0.999f; }

void ScreenFader::FadeIn(float speedFactor)
{
    m_alpha = 1;
    m_fadeDirection = -1;
    m_speedFactor = speedFactor;
}

void ScreenFader::Update()
{
    // m_pendingLoad stays set after the switch; the allowSceneActivation test keeps this block
    // from turning the new scene's clearing fade back to black.
    if (m_pendingLoad && LoadReady(m_pendingLoad->progress()) && !m_pendingLoad->allowSceneActivation)
    {
        if (m_fadeDirection != 1)
        {
            m_fadeDirection = 1;
            m_speedFactor = 1;
        }
        if (m_alpha >= 0.999f)
            m_pendingLoad->allowSceneActivation = true; // the new scene replaces the old one under black
    }
    if (!m_sceneToLoad.empty() && m_fadeDirection == 1 && m_alpha >= 0.999f)
    {
        m_pendingLoad = eng::SceneManager::Get().LoadSceneAsync(m_sceneToLoad, eng::LoadSceneMode::Single);
        if (m_pendingLoad)
            m_pendingLoad->allowSceneActivation = false;
        // Clearing the name makes the load start once; the block above picks it up from the next
        // Update on.
        m_sceneToLoad.clear();
    }
}

void ScreenFader::Advance()
{
    m_advancedFrame = eng::Time::frameCount();
    // At factor 1.5 a 0.02 s frame moves the opacity by 2.5 * 1.5 * 0.02 = 0.075, so clear to
    // black takes 14 frames.
    m_alpha =
        std::clamp(m_alpha + m_fadeSpeed * static_cast<float>(m_fadeDirection) * eng::Time::deltaTime() * m_speedFactor,
                   0.0f, 1.0f);
}

void ScreenFader::OnOverlay()
{
    if (!m_fadeOutTexture)
        m_fadeOutTexture = eng::Texture::Load(kTexture);
    if (m_advancedFrame == eng::Time::frameCount())
        return; // the pass ran twice in one frame: the fade moves once a frame
    Advance();
    if (m_alpha <= 0.00001f)
        return;
    eng::RenderDevice& dev = eng::RenderDevice::Get();
    const float w = static_cast<float>(dev.width()), h = static_cast<float>(dev.height());
    const float a = m_alpha;
    const float c = m_fadeOutTexture ? 1.0f : 0.0f; // tinted white over the picture; plain black without one
    const eng::Vertex v[4] = {
        {0, 0, c, c, c, a, 0, 0}, {w, 0, c, c, c, a, 1, 0}, {w, h, c, c, c, a, 1, 1}, {0, h, c, c, c, a, 0, 1}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    const eng::BlendMode was = dev.blendMode();
    dev.SetBlendMode(eng::BlendMode::Alpha);
    dev.DrawGeometry(m_fadeOutTexture ? m_fadeOutTexture.get() : eng::Texture::White().get(), v, 4, idx, 6);
    dev.SetBlendMode(was);
}

eng::Co ScreenFader::CatchUp()
{
    // Frames drawn without an overlay pass (a minimised window) still move the fade.
    while (true)
    {
        co_await eng::EndOfFrame();
        if (m_advancedFrame != eng::Time::frameCount())
            Advance();
    }
}

} // namespace fw
