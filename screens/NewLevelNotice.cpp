/*
 * Switches the notice icon on or off every frame from the progress store, hiding it while there is
 * no store.
 */
#include "screens/NewLevelNotice.h"

#include "platform/core/GameObject.h"
#include "progress/ProgressStore.h"

namespace game
{

void NewLevelNotice::Update()
{
    if (!m_storage)
        m_storage = ProgressStore::Instance();
    const ProgressStore* store = m_storage.Get();
    if (eng::GameObject* icon = m_noticeIcon.Get())
        icon->SetActive(store && store->HaveNew());
}

} // namespace game
