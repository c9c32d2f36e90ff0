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
    LevelListTab m_tab = LevelListTab::Classic;
    eng::Ref<eng::UiImage> m_glow;

    void SetSelected(bool b);
};

} // namespace game
