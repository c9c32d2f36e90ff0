/*
 * Registers itself with the current game and settles on one event system in Awake: its own
 * object's, else the first live one in the loaded scenes. Later queries ask only that one for its
 * selection, and OnDestroy takes the registration back.
 */
#include "framework/UiTouchCheck.h"

#include "framework/GameContext.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"

namespace fw
{

void UiTouchCheck::Awake()
{
    fw::Game::Current().Put(this);
    eng::EventSystem* es = GetComponent<eng::EventSystem>();
    if (!es)
    {
        // The first live one in the loaded scenes, in scene and hierarchy order.
        for (eng::Scene* s : eng::SceneManager::Get().loadedScenes())
        {
            // The loops run on after a match, but the !es test keeps the first.
            for (eng::GameObject* root : s->roots())
                for (eng::EventSystem* e : root->GetComponentsInChildren<eng::EventSystem>(false))
                    if (!es && !e->IsBeingDestroyed() && !e->gameObject()->IsBeingDestroyed())
                        es = e;
            if (es)
                break;
        }
    }
    m_eventSys = es;
}

void UiTouchCheck::OnDestroy() { fw::Game::Leave(this); }

eng::GameObject* UiTouchCheck::GetClickedObj() const
{
    eng::EventSystem* es = m_eventSys.Get();
    return es ? es->currentSelectedGameObject() : nullptr;
}

} // namespace fw
