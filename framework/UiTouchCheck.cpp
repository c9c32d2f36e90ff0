#include "framework/UiTouchCheck.h"

#include "framework/Singleton.h"
#include "platform/ui/EventSystem.h"

namespace fw
{

void UiTouchCheck::Awake()
{
    I = this;
    eng::EventSystem* es = GetComponent<eng::EventSystem>();
    if (!es)
    {
        const std::vector<eng::EventSystem*> all = detail::FindAll<eng::EventSystem>();
        es = all.empty() ? nullptr : all.front();
    }
    m_eventSys = es;
}

void UiTouchCheck::OnDestroy()
{
    if (I == this)
        I = nullptr;
}

eng::GameObject* UiTouchCheck::GetClickedObj() const
{
    eng::EventSystem* es = m_eventSys.Get();
    return es ? es->currentSelectedGameObject() : nullptr;
}

} // namespace fw
