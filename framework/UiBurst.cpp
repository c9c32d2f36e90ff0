/*
 * Animates the child objects of a page as a burst. Awake records each child's authored position
 * and hides them all, Play restarts the clock, and Update computes every sparkle's place, size and
 * opacity from that clock alone. Since the homes are never overwritten, a burst can be restarted
 * halfway.
 */
#include "framework/UiBurst.h"

#include "framework/Math.h"
#include "platform/core/Ambient.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <algorithm>

namespace fw
{

void UiBurst::Awake()
{
    m_sparks.clear();
    for (size_t i = 0, n = gameObject()->ChildCount(); i < n; ++i)
    {
        eng::GameObject* c = gameObject()->ChildObject(i);
        auto* rt = c->GetComponent<eng::RectTransform>();
        if (!rt)
            continue;
        if (c->name() == "Rays")
        {
            m_rays = rt;
            continue;
        }
        // Sparkles further out start a little later, so the burst ripples outwards.
        const float delay = 0.08f * static_cast<float>(m_sparks.size() % 3);
        // Delays go by child order: 0, 0.08 and 0.16 seconds, then 0 again.
        m_sparks.push_back({rt, c->GetComponent<eng::UiImage>(), rt->anchoredPosition(), delay});
    }
    Stop();
}

void UiBurst::Play()
{
    // Activation comes before m_playing is set: should it run Awake, the Stop in there cannot
    // cancel this burst.
    gameObject()->SetActive(true);
    m_time = 0;
    m_playing = true;
    for (Spark& s : m_sparks)
        if (eng::RectTransform* rt = s.rt.Get())
            rt->gameObject()->SetActive(true);
    if (eng::RectTransform* r = m_rays.Get())
        r->gameObject()->SetActive(true);
    // Places the sparkles at once, so they do not show where the last burst left them.
    Update();
}

void UiBurst::Stop()
{
    m_playing = false;
    for (Spark& s : m_sparks)
        if (eng::RectTransform* rt = s.rt.Get())
            rt->gameObject()->SetActive(false);
    if (eng::RectTransform* r = m_rays.Get())
        r->gameObject()->SetActive(false);
}

void UiBurst::Update()
{
    // The turning glow is a decoration: it rests while nobody is there to see it.
    if (eng::RectTransform* r = m_rays.Get(); r && r->gameObject()->activeSelf() && !eng::Ambient::resting())
    {
        const eng::Vector3 e = r->transform()->localEulerAngles();
        r->transform()->SetLocalEulerAngles({0, 0, e.z + raysSpeed * eng::Ambient::pace() * eng::Time::deltaTime()});
    }
    if (!m_playing)
        return;
    m_time += eng::Time::deltaTime();
    bool any = false;
    for (Spark& s : m_sparks)
    {
        eng::RectTransform* rt = s.rt.Get();
        if (!rt)
            continue;
        // A sparkle still waiting for its delay has k = 0 and counts as running, so the burst
        // lasts until the latest one ends: 0.9 + 0.16 seconds with the default duration.
        const float k = std::clamp((m_time - s.delay) / duration, 0.0f, 1.0f);
        const float out = 1 - (1 - k) * (1 - k); // fast out, slow at the end
        // With spread 1.6, the distance runs from 0.2 to 1.6 times home; at k = 0.5, out is 0.75
        // and the factor 1.25.
        rt->SetAnchoredPosition(s.home * (0.2f + (spread - 0.2f) * out));
        // The scale peaks at 1.25 when k = 0.25, then shrinks evenly to 0.75.
        const float pop = k < 0.25f ? Math::SmoothIn(k / 0.25f) * 1.25f : 1.25f - 0.5f * (k - 0.25f) / 0.75f;
        rt->transform()->SetLocalScale({pop, pop, 1});
        // Opaque until k = 0.6, then fading evenly: 0.5 at k = 0.8 and 0 at the end.
        if (eng::UiImage* img = s.image.Get())
            img->color.a = k < 0.6f ? 1.0f : 1 - (k - 0.6f) / 0.4f;
        rt->gameObject()->SetActive(k < 1);
        any |= k < 1;
    }
    // Without sparkles this is reached inside Play itself, so IsPlaying is already false when Play
    // returns.
    if (!any)
    {
        m_playing = false;
        if (!keepRays)
            if (eng::RectTransform* r = m_rays.Get())
                r->gameObject()->SetActive(false);
    }
}

} // namespace fw
