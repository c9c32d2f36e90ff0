/*
 * Plays named clips on a tree of child objects. Setup builds the parts and clips, and a start
 * through SetAnimation or the queue goes through Begin, which sets the clip, its clock and the
 * loop flag. Update feeds scaled frame time to Advance, which moves the clock, ends or wraps clips
 * and hands over to queued ones. ApplyPose then turns the clock into transforms and colours. Clips
 * and parts are referred to by index, so m_clips, m_trackParts and m_parts must keep their order
 * until the next Setup clears them together with the queue.
 */
#include "platform/anim/SkeletonAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{

const MaterialPtr& AdditiveMaterial()
{
    // Made on the first call and kept for the rest of the run, so additive parts of all skeletons
    // share one material.
    static const MaterialPtr m = Material::Create("Sprites/Additive", nullptr, "skeleton-additive");
    return m;
}

// Drops keys at times that are not numbers and puts the rest in time order.
template <class T> void TidyKeys(std::vector<Key<T>>& keys, const std::string& where)
{
    const size_t before = keys.size();
    // This has to come before the sort: a NaN time compares false with everything, which breaks
    // the strict ordering std::stable_sort relies on.
    std::erase_if(keys, [](const Key<T>& k) { return !std::isfinite(k.time); });
    if (keys.size() != before)
        LogWarning(where + ": keys without a valid time are left out");
    // Stable, so keys with equal times keep the order they were given in: times 0.5 (a), 0.2, 0.5
    // (b) become 0.2, 0.5 (a), 0.5 (b).
    std::stable_sort(keys.begin(), keys.end(), [](const Key<T>& a, const Key<T>& b) { return a.time < b.time; });
}

} // namespace

void SkeletonAnimation::Setup(SkeletonData data)
{
    for (Part& p : m_parts)
        if (GameObject* go = p.object.Get())
            Destroy(go);
    m_parts.clear();
    m_clips.clear();
    m_trackParts.clear();
    m_queue.clear();
    m_clip = -1;
    m_playing = false;
    m_time = 0;

    const std::string who = "skeleton '" + gameObject()->name() + "'";
    for (SkeletonPart& def : data.parts)
    {
        if (def.name.empty() || FindPart(def.name) >= 0)
        {
            LogWarning(who + ": part '" + def.name + "' is unnamed or a duplicate; left out");
            continue;
        }
        Transform* parent = transform();
        if (!def.parent.empty())
        {
            // m_parts holds only the parts built so far, so a parent listed after its child is not
            // found. The child is still built, but hangs from the skeleton's own object.
            const int pi = FindPart(def.parent);
            if (pi >= 0 && m_parts[pi].object)
                parent = m_parts[pi].object->transform();
            else
                LogWarning(who + ": part '" + def.name + "' names an unknown parent '" + def.parent + "'");
        }
        GameObject* go = GameObject::Create(def.name, parent);
        // def is moved from here, so the code below must read part.def instead.
        Part part{.def = std::move(def), .object = go, .renderer = nullptr};
        if (part.def.sprite)
        {
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = part.def.sprite;
            sr->flipX = part.def.flipX;
            sr->SetSortingLayerName(part.def.sortingLayer);
            sr->SetSortingOrder(part.def.sortingOrder);
            if (part.def.additive)
                sr->SetSharedMaterial(AdditiveMaterial());
            part.renderer = sr;
        }
        m_parts.push_back(std::move(part));
    }

    for (AnimationClip& clip : data.clips)
    {
        if (clip.name.empty() || FindClip(clip.name) >= 0)
        {
            LogWarning(who + ": clip '" + clip.name + "' is unnamed or a duplicate; left out");
            continue;
        }
        const std::string where = who + " clip '" + clip.name + "'";
        // Advance compares the clock with the duration. Against NaN or infinity that test never
        // succeeds and the clip would never end; a clip of duration 0 ends on its first step.
        if (!std::isfinite(clip.duration) || clip.duration < 0)
        {
            LogWarning(where + ": a bad duration, taken as 0");
            clip.duration = 0;
        }
        // targets and kept grow together: targets[i] is the index of the part that kept[i] moves.
        // ApplyPose relies on this pairing.
        std::vector<int> targets;
        std::vector<PartTrack> kept;
        for (PartTrack& track : clip.parts)
        {
            const int pi = FindPart(track.part);
            if (pi < 0)
            {
                LogWarning(where + ": no part '" + track.part + "'; its keys are left out");
                continue;
            }
            // ApplyPose has room for one track per part, so a second one would silently replace
            // the first. The first in the data wins.
            if (std::find(targets.begin(), targets.end(), pi) != targets.end())
            {
                LogWarning(where + ": a second track for part '" + track.part + "' is left out");
                continue;
            }
            TidyKeys(track.position, where);
            TidyKeys(track.rotation, where);
            TidyKeys(track.scale, where);
            TidyKeys(track.alpha, where);
            kept.push_back(std::move(track));
            targets.push_back(pi);
        }
        clip.parts = std::move(kept);
        m_clips.push_back(std::move(clip));
        m_trackParts.push_back(std::move(targets));
    }
    // No clip is current at this point, so this shows the set-up pose.
    ApplyPose();
}

bool SkeletonAnimation::CheckTrack(int track) const
{
    if (track == 0)
        return true;
    LogError("skeleton '" + gameObject()->name() + "': track " + std::to_string(track) +
             " does not exist (only track 0 plays)");
    return false;
}

bool SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop)
{
    if (!CheckTrack(track))
        return false;
    const int c = FindClip(name);
    if (c < 0)
    {
        LogError("skeleton '" + gameObject()->name() + "': no clip named '" + name + "'");
        return false;
    }
    // Cleared only after both checks have passed, so a refused call leaves the running clip and
    // its queue as they were.
    m_queue.clear();
    Begin(c, loop, 0);
    ApplyPose();
    return true;
}

bool SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop)
{
    // After Stop nothing counts as playing either, so the named clip then replaces the held one at
    // once.
    if (!m_playing)
        return SetAnimation(track, name, loop);
    if (!CheckTrack(track))
        return false;
    const int c = FindClip(name);
    if (c < 0)
    {
        LogError("skeleton '" + gameObject()->name() + "': no clip named '" + name + "' to queue");
        return false;
    }
    m_queue.push_back({c, loop});
    return true;
}

void SkeletonAnimation::Play()
{
    if (m_clip < 0)
        return;
    // A finished clip rests with its clock at the duration. Without the rewind the next Advance
    // would end it again straight away and call onComplete a second time.
    if (!m_loop && m_time >= m_clips[m_clip].duration)
    {
        m_time = 0;
        ApplyPose();
    }
    m_playing = true;
}

void SkeletonAnimation::Stop() { m_playing = false; }

const AnimationClip* SkeletonAnimation::currentClip() const { return m_clip >= 0 ? &m_clips[m_clip] : nullptr; }

void SkeletonAnimation::Update() { Advance(Time::deltaTime() * timeScale); }

void SkeletonAnimation::Advance(float dt)
{
    // Written as a negated test so that a NaN step is refused along with zero and negative ones; a
    // negative timeScale therefore holds the clip still and does not play it backwards.
    if (!m_playing || m_clip < 0 || !(dt > 0))
        return;
    m_time += dt;
    // Each round either ends the clip, wraps a loop, or hands over to a queued clip.
    while (m_playing && m_time >= m_clips[m_clip].duration)
    {
        const float duration = m_clips[m_clip].duration;
        if (m_loop && m_queue.empty())
        {
            // A long step may cover several rounds: at 4.5 in a clip of 2 seconds the clock
            // becomes 0.5. Duration 0 is kept apart because fmod by zero gives NaN.
            m_time = duration > 0 ? std::fmod(m_time, duration) : 0;
            break;
        }
        // Time past the end goes to the next clip, so a chain does not drift with the frame
        // length: 1.3 in a clip of 1 second starts the next one at 0.3.
        const float leftover = m_time - duration;
        if (!m_loop)
        {
            // The clock, the playing flag and the pose are settled before the callback runs, so it
            // sees a stopped clip on its exact last frame.
            m_time = duration;
            m_playing = false;
            ApplyPose();
            const unsigned starts = m_starts;
            if (onComplete)
            {
                // A copy, because the callback may call Setup, which destroys the clip that owns
                // the name.
                const std::string finished = m_clips[m_clip].name;
                onComplete(finished);
            }
            if (m_starts != starts)
                return; // the callback chose what plays next
        }
        if (m_queue.empty())
            return;
        const Queued next = m_queue.front();
        m_queue.pop_front();
        // The loop then tests the new clip too, so one long step can pass through several short
        // queued clips. With 0.3 left over and a next clip of 0.2 seconds, that one ends as well
        // and passes on 0.1.
        Begin(next.clip, next.loop, leftover);
    }
    ApplyPose();
}

// Does not pose the parts; the caller has to reach ApplyPose afterwards.
void SkeletonAnimation::Begin(int clip, bool loop, float time)
{
    m_clip = clip;
    m_loop = loop;
    m_time = time;
    m_playing = true;
    ++m_starts;
}

void SkeletonAnimation::ApplyPose()
{
    // Start from the set-up pose, so a part the clip does not key goes back to it.
    thread_local std::vector<const PartTrack*> trackOf;
    // Refilled on each call, so no track pointer from another clip or skeleton survives; the
    // vector is kept only to reuse its memory.
    trackOf.assign(m_parts.size(), nullptr);
    if (m_clip >= 0)
    {
        const AnimationClip& clip = m_clips[m_clip];
        for (size_t i = 0; i < clip.parts.size(); ++i)
            trackOf[m_trackParts[m_clip][i]] = &clip.parts[i];
    }
    for (size_t i = 0; i < m_parts.size(); ++i)
    {
        const Part& p = m_parts[i];
        GameObject* go = p.object.Get();
        // A part whose object was destroyed elsewhere keeps its entry, since removing it would
        // shift the indices in m_trackParts.
        if (!go)
            continue;
        Vector2 pos = p.def.position, scale = p.def.scale;
        float rot = p.def.rotation, alpha = p.def.alpha;
        if (const PartTrack* t = trackOf[i])
        {
            pos = SampleKeys(t->position, m_time, pos);
            rot = SampleKeys(t->rotation, m_time, rot);
            scale = SampleKeys(t->scale, m_time, scale);
            alpha = SampleKeys(t->alpha, m_time, alpha);
        }
        Transform* tr = go->transform();
        // Clips move parts in x and y only; the depth the object already has is kept.
        tr->SetLocalPosition({pos.x, pos.y, tr->localPosition().z});
        tr->SetLocalEulerAngles({0, 0, rot});
        tr->SetLocalScale({scale.x, scale.y, 1});
        if (SpriteRenderer* sr = p.renderer.Get())
        {
            Color c = p.def.color;
            // Starts from the stored colour and not the renderer's, so alpha does not fade further
            // with each frame. A colour alpha of 0.5 with a sampled alpha of 0.5 shows as 0.25.
            c.a *= mathf::Clamp01(alpha);
            sr->color = c;
        }
    }
}

int SkeletonAnimation::FindClip(const std::string& name) const
{
    for (size_t i = 0; i < m_clips.size(); ++i)
        if (m_clips[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int SkeletonAnimation::FindPart(const std::string& name) const
{
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i].def.name == name)
            return static_cast<int>(i);
    return -1;
}

GameObject* SkeletonAnimation::part(const std::string& name) const
{
    const int i = FindPart(name);
    return i >= 0 ? m_parts[i].object.Get() : nullptr;
}

// Also null for a part without a sprite, which has no renderer.
SpriteRenderer* SkeletonAnimation::partRenderer(const std::string& name) const
{
    const int i = FindPart(name);
    return i >= 0 ? m_parts[i].renderer.Get() : nullptr;
}

void SkeletonAnimation::SetPartColor(const std::string& name, Color c)
{
    const int i = FindPart(name);
    if (i < 0)
        return;
    // Stored in the definition because ApplyPose overwrites the renderer's colour each time it
    // runs.
    m_parts[i].def.color = c;
    ApplyPose();
}

} // namespace eng
