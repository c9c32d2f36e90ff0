// The scene-change fader: a full-screen black overlay drawn over everything. Leaving a scene
// fades to black, loads the next scene under the black screen and switches to it; the new
// scene's start turns the direction round and the screen clears again.
//
//   ScreenFader::Find()->LoadSceneAsync("HomeScene", 1.5f); // black first, then load
//   ScreenFader::Find()->LoadScene("IngameScene", 2);       // load first, then black
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

#include <memory>
#include <string>

namespace eng
{
class AsyncOperation;
class Texture;
} // namespace eng

namespace fw
{

class ScreenFader : public eng::Component
{
  public:
    // The running game's fader, made on first use on an object of its own kept across scene
    // changes; null once the game is ending.
    static ScreenFader* Find();

    static constexpr const char* kTexture = "Textures/black_bg.png";

    // 0 clear .. 1 black; 0 once the fader exists.
    float alpha() const { return m_alpha; }
    // +1 darkens, -1 clears.
    int direction() const { return m_fadeDirection; }
    // The multiplier of the current fade.
    float speedFactor() const { return m_speedFactor; }
    // The load held until the screen is black, or null.
    const std::shared_ptr<eng::AsyncOperation>& pendingLoad() const { return m_pendingLoad; }
    // The scene that starts loading once the screen is black; empty for none.
    const std::string& sceneWaitingForBlack() const { return m_sceneToLoad; }

    // Loads scene in the background while the screen stays as it is; once the load is ready
    // the screen fades to black and the scene is switched. Returns the fade's duration at
    // factor 1; an empty name only forgets a pending load and returns 0.
    float LoadScene(const std::string& scene, float speed);
    // Fades to black at `speed`, then loads scene and switches once it is ready.
    void LoadSceneAsync(const std::string& scene, float speed);
    // Sets the direction and factor; returns the fade's duration in seconds.
    float BeginFade(int direction, float speedFactor);
    void Reset(float alpha) { m_alpha = alpha; }
    // -1: clear (alpha <= 0.001); otherwise black (alpha >= 0.999).
    bool IsFinished(int direction) const;
    // A held load is ready to switch to at 0.9 (where a held load stops).
    static bool LoadReady(float progress) { return progress >= 0.9f; }
    // A scene start that fades in from black: alpha 1, direction -1, the given factor.
    void FadeIn(float speedFactor);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // The overlay drawing pass: advance the alpha by this frame's time and draw.
    void OnOverlay();
    void Advance();
    eng::Co CatchUp();

    std::shared_ptr<eng::Texture> m_fadeOutTexture;
    float m_fadeSpeed = 2.5f; // alpha per second at speed factor 1
    float m_speedFactor = 1;
    float m_alpha = 1;
    int m_fadeDirection = -1;
    std::shared_ptr<eng::AsyncOperation> m_pendingLoad;
    std::string m_sceneToLoad;
    int m_overlayPass = 0;
    uint64_t m_advancedFrame = ~uint64_t{0};
};

} // namespace fw
