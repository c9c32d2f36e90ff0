/*
 * Lends out floating texts, taking an inactive object as idle, which a text becomes by itself once
 * it has faded.
 */
#include "gameplay/FloatingTextPool.h"

namespace game
{

FloatingText* FloatingTextPool::at(int i) const
{
    return i >= 0 && i < count() ? m_texts[static_cast<size_t>(i)].Get() : nullptr;
}

FloatingText* FloatingTextPool::ShowText(eng::Vector3 pos, const std::string& text, eng::Color c, float speed)
{
    FloatingText* pick = nullptr;
    for (auto& r : m_texts)
        if (FloatingText* p = r.Get(); p && !p->gameObject()->activeSelf())
        {
            pick = p;
            break;
        }
    // With every text busy, the first one still alive is restarted, cutting short what it was
    // showing.
    if (!pick)
        for (auto& r : m_texts)
            if ((pick = r.Get()))
                break;
    if (pick)
        pick->ShowText(pos, text, c, speed, -1);
    return pick;
}

} // namespace game
