/*
 * Runs the enabled pickers for one touch and passes on a single winning hit. Raycast fills one
 * pooled record per picker, GetBestRaycastResult compares the records that got a hit, and the
 * records then go back to the pool. The list of pickers is built in OnEnable and kept up to date
 * by the pickers themselves. Just the set registered with the running game does any work, and Find
 * hides it while it is disabled, which is what makes the pickers answer for themselves again.
 */
#include "screens/RadiusPickerSet.h"

#include "framework/GameContext.h"

#include "screens/RadiusPicker.h"
#include "screens/TouchRadius.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace game
{

RadiusPickerSet* RadiusPickerSet::Find()
{
    RadiusPickerSet* set = fw::Game::FindCurrent<RadiusPickerSet>();
    return set && set->isActiveAndEnabled() ? set : nullptr;
}

void RadiusPickerSet::Awake()
{
    fw::Game::Current().Register(this); // the first one made; later ones stay idle
    // Records are reused so that their hit lists keep their memory from touch to touch.
    m_pool.resize(kPoolSize);
    m_rayCasterResults.reserve(kPoolSize);
}

void RadiusPickerSet::OnDestroy() { fw::Game::Leave(this); }

void RadiusPickerSet::OnEnable()
{
    BaseRaycaster::OnEnable();
    // Pickers enabled while there was no active set did not report; take them all now.
    m_enabledList.clear();
    // A set that is not the registered one stays with an empty list.
    if (fw::Game::FindCurrent<RadiusPickerSet>() != this)
        return;
    for (eng::BaseRaycaster* r : eng::BaseRaycaster::all())
        if (auto* p = dynamic_cast<RadiusPicker*>(r); p && p->isActiveAndEnabled())
            AddToList(p);
}

void RadiusPickerSet::OnDisable()
{
    BaseRaycaster::OnDisable();
    m_enabledList.clear();
}

void RadiusPickerSet::AddToList(RadiusPicker* r)
{
    // A picker can arrive both from the sweep in OnEnable and from its own OnEnable; the search
    // keeps it from being listed and run twice.
    if (r && std::find(m_enabledList.begin(), m_enabledList.end(), r) == m_enabledList.end())
        m_enabledList.push_back(r);
}

void RadiusPickerSet::RemoveFromList(RadiusPicker* r)
{
    m_enabledList.erase(std::remove(m_enabledList.begin(), m_enabledList.end(), r), m_enabledList.end());
}

RadiusPickerResult RadiusPickerSet::Take()
{
    // An empty pool is no error: a fresh record is handed out, and Return adds it, so the pool can
    // grow past kPoolSize.
    if (m_pool.empty())
        return {};
    RadiusPickerResult r = std::move(m_pool.back());
    m_pool.pop_back();
    return r;
}

void RadiusPickerSet::Return(RadiusPickerResult&& r)
{
    // Wiped before pooling, so the next user starts without an old event, picker or hit.
    r.m_eventData = {};
    r.m_rayCaster = nullptr;
    r.m_list.clear();
    m_pool.push_back(std::move(r));
}

void RadiusPickerSet::Raycast(const eng::PointerEventData& e, std::vector<eng::RaycastResult>& out)
{
    if (Find() != this)
        return;
    m_rayCasterResults.clear();
    // A picker may be switched off while the others run: work on a copy.
    const std::vector<RadiusPicker*> pickers = m_enabledList;
    for (RadiusPicker* p : pickers)
    {
        // Looked up in the live list before it is dereferenced: a picker that left during this
        // loop may no longer exist, and its pointer in the copy must not be touched.
        if (std::find(m_enabledList.begin(), m_enabledList.end(), p) == m_enabledList.end() || !p->isActiveAndEnabled())
            continue;
        RadiusPickerResult r = Take();
        r.m_eventData = e;
        r.m_rayCaster = p;
        p->RaycastManual(e, r.m_list);
        if (r.m_list.empty())
            Return(std::move(r));
        else
            m_rayCasterResults.push_back(std::move(r));
    }
    // Must come before the records are returned, because Return clears the hit lists that the
    // comparison reads.
    GetBestRaycastResult(out);
    for (RadiusPickerResult& r : m_rayCasterResults)
        Return(std::move(r));
    // What is left here are moved-from shells; dropping them leaves the pool as the sole holder of
    // the records.
    m_rayCasterResults.clear();
}

void RadiusPickerSet::GetBestRaycastResult(std::vector<eng::RaycastResult>& out)
{
    const RadiusPickerResult* best = nullptr;
    // A tie keeps the earlier record, that is, the picker that joined the list first.
    for (const RadiusPickerResult& r : m_rayCasterResults)
        if (!r.m_list.empty() && (!best || Compare(r, *best) < 0))
            best = &r;
    if (!best)
        return;
    eng::RaycastResult hit = best->m_list.front();
    // The picker numbered the hit within its own list; here it gets its place in the event
    // system's list.
    hit.index = static_cast<int>(out.size());
    out.push_back(hit);
}

int RadiusPickerSet::Compare(const RadiusPickerResult& a, const RadiusPickerResult& b) const
{
    // Both lists must hold a hit; GetBestRaycastResult skips empty ones before it calls.
    const eng::RaycastResult& ha = a.m_list.front();
    const eng::RaycastResult& hb = b.m_list.front();
    const eng::GameObject* oa = ha.object();
    const eng::GameObject* ob = hb.object();
    if (oa == ob || !oa || !ob)
        return 0;
    const eng::Graphic* ga = oa->GetComponent<eng::Graphic>();
    const eng::Graphic* gb = ob->GetComponent<eng::Graphic>();
    if (!ga || !gb)
        return 0;
    const TouchPlace pa = PlaceOfTouch(*ga, oa->GetComponent<TouchRadius>(), a.m_eventData.position);
    const TouchPlace pb = PlaceOfTouch(*gb, ob->GetComponent<TouchRadius>(), b.m_eventData.position);
    // Position comes before page order: a touch inside a button on a lower page beats one that
    // only reaches the enlargement of a button on a higher page.
    if (pa.inside != pb.inside)
        return pa.inside ? -1 : 1;
    if (!pa.inside && pa.sqrDistance != pb.sqrDistance)
        return pa.sqrDistance < pb.sqrDistance ? -1 : 1;
    const eng::Canvas* ca = a.m_rayCaster ? a.m_rayCaster->pageCanvas() : nullptr;
    const eng::Canvas* cb = b.m_rayCaster ? b.m_rayCaster->pageCanvas() : nullptr;
    if (ca && cb && ca != cb)
    {
        if (ca->sortingOrder() != cb->sortingOrder())
            return ca->sortingOrder() > cb->sortingOrder() ? -1 : 1;
        // Equal sorting orders: the page drawn later is on top.
        if (ca->renderOrder() != cb->renderOrder())
            return ca->renderOrder() > cb->renderOrder() ? -1 : 1;
    }
    return ha.depth < hb.depth ? -1 : ha.depth > hb.depth ? 1 : 0;
}

} // namespace game
