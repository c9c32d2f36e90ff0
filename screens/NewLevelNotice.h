// A badge that shows itself while a special level is new (opened and not yet looked at).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace eng
{
class GameObject;
}

namespace game
{

class ProgressStore;

class NewLevelNotice : public eng::Component
{
  public:
    eng::Ref<ProgressStore> m_storage; // fetched on first use
    eng::Ref<eng::GameObject> m_noticeIcon;

  protected:
    void Update() override;
};

} // namespace game
