// A tab of the level list: which tab it selects, and a glow shown while it is the selected one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "screens/LevelListTab.h"

namespace eng
{
class UiImage;
}

namespace game
{

class TabButton : public eng::Component
{
  public:
    // The frame shown while the tab is selected.
    void SetGlow(eng::UiImage* glow);
    void SetSelected(bool b);

  private:
    eng::Ref<eng::UiImage> m_glow;
};

} // namespace game
