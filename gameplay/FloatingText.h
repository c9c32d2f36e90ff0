// A floating text that rises from a point of the play field and fades ("+3", "WOW", "45%").
#pragma once

#include "framework/AuthoredComponent.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace eng
{
class GameObject;
class Text;
class Transform;
} // namespace eng

namespace game
{

// Sits on an object placed in the world (a world-space canvas, for instance) whose descendant
// carries the text. After its delay the text holds full opacity for half a second, then fades
// over the next half while rising, and the object switches itself off.
class FloatingText : public fw::AuthoredComponent
{
  public:
    // Finds the text among its descendants.
    bool OnValidate() override;
    // At a world position; the text appears once `delay` seconds have passed.
    void ShowText(eng::Vector3 pos, const std::string& text, eng::Color c, float speed, float delay);
    // At its position at creation, the text shown at once.
    void ShowText(const std::string& text, eng::Color c, float speed, float delay);
    // Moves along with `target` from now on (a text shown again stops following). When the
    // target goes away the text carries on from where it was.
    void Follow(eng::Transform* target);
    // Its world position at creation.
    eng::Vector3 homePosition() const { return m_originalPosition; }
    // The text found, and the object that carries it (null when missing).
    const eng::Text* text() const;
    const eng::GameObject* textObject() const;

  protected:
    void Awake() override;
    void Update() override;

  private:
    eng::Ref<eng::Text> m_text;
    eng::Color m_color = eng::Color::White();
    float m_delayTimer = -1;
    eng::Ref<eng::GameObject> m_textObject;
    float m_stateTimer = 0;
    float m_speed = 1;
    eng::Vector3 m_originalPosition; // world position at creation
    // While set, the text keeps its place relative to this object and rises from there.
    eng::Ref<eng::Transform> m_follow;
    eng::Vector3 m_followOffset;
};

} // namespace game
