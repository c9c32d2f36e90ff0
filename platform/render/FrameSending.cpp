// Sending a recorded frame to the renderer at Present: an unchanged frame is skipped; on the
// off-screen GL output, which keeps its pixels, only the rectangles that changed are drawn again,
// with the background layers put back from a store of set-aside pixels and a fade's picture kept
// under its veil; a window's GL output keeps the frame's still beginning in a texture; the
// software renderer draws the frame whole.
#include "platform/render/RenderDevice.h"

#include "platform/render/RenderDeviceInternal.h"
#include "platform/render/Texture.h"

#include <algorithm>

namespace eng
{

using namespace device;

void RenderDevice::PaceSkippedFrame()
{
    // A window's present waits for the display; a frame that is not presented waits as long.
    if (m_headless || !m_impl->window)
        return;
    SDL_DisplayMode mode{};
    const int hz =
        SDL_GetWindowDisplayMode(m_impl->window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const Uint64 due = m_impl->lastPresent + static_cast<Uint64>(1000 / hz), now = SDL_GetTicks64();
    if (due > now)
        SDL_Delay(static_cast<Uint32>(due - now));
    m_impl->lastPresent = SDL_GetTicks64();
}

void RenderDevice::Present()
{
    Impl& d = *m_impl;
    if (!d.renderer)
        return;
    const bool unchanged = d.sent == 0 && !m_invalid && m_pendingScreenshot.empty() && d.frame.SameAs(d.shown);
    if (unchanged)
    {
        ++m_framesSkipped;
        PaceSkippedFrame();
    }
    else
    {
        d.SendPending(!IsSoftware(), m_invalid, m_width, m_height);
        if (!m_pendingScreenshot.empty())
        {
            SaveScreenshot(m_pendingScreenshot);
            m_pendingScreenshot.clear();
        }
        SDL_RenderPresent(d.renderer);
        if (d.finish)
            d.finish();
        d.lastPresent = SDL_GetTicks64();
        ++m_framesDrawn;
        m_invalid = false;
    }
    m_lastSkipped = unchanged;
    m_lastRedrawn = unchanged ? 0 : d.redrawn;
    d.redrawn = 0;
    m_lastStats = unchanged ? FrameStats{} : d.stats;
    m_lastStats.drawCalls = m_drawCalls;
    d.stats = {};
    std::swap(d.frame, d.shown);
    d.frame.Clear();
    d.sent = 0;
    m_drawCalls = 0;
    m_triangles = 0;
}

void RenderDevice::Impl::ClipAsAfter(size_t count)
{
    for (size_t i = count; i-- > 0;)
    {
        const Command& c = frame.commands[i];
        if (c.kind == Command::Clip)
        {
            SDL_RenderSetClipRect(renderer, &c.clip);
            return;
        }
        if (c.kind == Command::NoClip)
            break;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void RenderDevice::Impl::SendPending(bool gl, bool outputLost, int w, int h)
{
    if (sent != 0)
    {
        Send(sent);
        return;
    }
    redrawn = 1;
    outputW = w, outputH = h;
    stats.how = "whole";
    stats.rects = 0;
    if (!keepsPixels)
    {
        SendFrame(gl, w, h);
        return;
    }
    if (!storesLoaded)
    {
        storesLoaded = true;
        if (backdrop.Load())
            veiled.Load();
    }
    cleared = StepsOf(frame, w, h, steps);
    size_t at = 0;
    if (!outputLost && veiled.loaded() && cleared && VeilOf(frame, steps, w, h, at) && veiled.Make(renderer, w, h))
    {
        SendUnder(at, "veiled");
        return;
    }
    const size_t background = cleared ? BackgroundEnd(steps, w, h, SIZE_MAX) : 0;
    bool partly = !outputLost && cleared && ChangedRegion(shown, frame, steps, w, h, changed);
    int64_t area = 0;
    for (const SDL_Rect& r : changed)
        area += AreaOf(r);
    // Most of the output changed: drawing it whole costs no more.
    if (area * 4 > static_cast<int64_t>(w) * h * 3)
        partly = false;
    // The part of the background that stayed as it was since the last frame.
    const size_t same = CommonPrefix(frame, shown);
    const size_t stable = background ? BackgroundEnd(steps, w, h, same) : 0;
    const size_t still = background ? StillEnd(steps, w, h, same) : 0;
    if (!frame.commands.empty()) // a read-back with nothing recorded is no frame
    {
        stillFrames = still == lastStill ? stillFrames + 1 : 0;
        lastStill = still;
    }
    // A panel over the whole output that changes (a dimming panel fading in or out under a
    // popup): the picture under it is kept apart as under a fade's veil, not drawn again, when
    // its layers above the background fill a good part of the output (otherwise the backdrop
    // put back and those few layers cost less than a store of its own).
    auto worthKeeping = [&]
    {
        int64_t fill = 0;
        for (const Step& s : steps)
            if (s.command >= background && s.command < at)
                fill += AreaOf(s.box);
        return fill * 4 >= static_cast<int64_t>(w) * h;
    };
    if (!outputLost && !partly && cleared && veiled.loaded() && CoverOf(frame, steps, w, h, at) && at > background &&
        worthKeeping() && veiled.Make(renderer, w, h))
    {
        SendUnder(at, "under");
        return;
    }
    constexpr int kHoldFrames = 30;
    if (++framesSinceVeiled > kHoldFrames)
        DropVeiled();
    // A still beginning that reaches past what the backdrop holds and has lasted a few frames
    // (not a panel fading in): drawn whole once more, taking it all.
    constexpr int kStillFrames = 6;
    if (partly && still > stable && stillFrames >= kStillFrames && BackdropFits() &&
        backdropFrame.commands.size() < still)
    {
        SendWhole(SIZE_MAX, still, true);
        return;
    }
    if (partly && stable && !BackdropFits())
    {
        // The backdrop does not hold it: drawn whole once, taking it, so the frames after put it
        // back where they change.
        SendWhole(SIZE_MAX, stable, true);
        return;
    }
    if (!partly)
    {
        // What is taken is what stayed (a background layer that moves would not fit the next
        // frame), or all of it after a change. A lost output is drawn from nothing.
        SendWhole(SIZE_MAX, stable ? stable : background, !outputLost);
        return;
    }
    SendChanged();
    stats.how = "changed";
    stats.rects = static_cast<int>(changed.size());
    // The clip rectangle the frame leaves, for what is recorded after a read-back.
    ClipAsAfter(frame.commands.size());
    sent = frame.commands.size();
    redrawn = static_cast<double>(area) / (static_cast<double>(w) * h);
}

size_t RenderDevice::Impl::BackgroundEnd(const std::vector<Step>& frameSteps, int w, int h, size_t upTo) const
{
    if (frameSteps.empty() || frame.commands[frameSteps[0].command].kind != Command::Clear)
        return 0;
    size_t k = 1;
    while (k < frameSteps.size() && frameSteps[k].command < upTo &&
           AreaOf(frameSteps[k].box) * 2 >= static_cast<int64_t>(w) * h)
        ++k;
    if (k == 1)
        return 0;
    return k < frameSteps.size() ? std::min(frameSteps[k].command, upTo) : std::min(frame.commands.size(), upTo);
}

size_t RenderDevice::Impl::StillEnd(const std::vector<Step>& frameSteps, int w, int h, size_t upTo) const
{
    size_t end = BackgroundEnd(frameSteps, w, h, upTo);
    if (end == 0)
        return 0;
    for (const Step& s : frameSteps)
    {
        if (s.command >= upTo)
            break;
        if (AreaOf(s.box) * 2 >= static_cast<int64_t>(w) * h)
            end = std::max(end, s.command + 1);
    }
    return end;
}

void RenderDevice::Impl::SendWhole(size_t upTo, size_t background, bool useBackdrop)
{
    const SDL_Rect all{0, 0, outputW, outputH};
    upTo = std::min(upTo, frame.commands.size());
    size_t from = 0;
    if (useBackdrop && BackdropFits() && backdropFrame.commands.size() <= upTo)
    {
        backdrop.Put(renderer, &all, 1);
        stats.copied += AreaOf(all);
        from = backdropFrame.commands.size();
        ClipAsAfter(from);
    }
    if (background > from && background <= upTo && backdrop.Make(renderer, outputW, outputH))
    {
        Send(from, background);
        backdrop.Take(renderer, &all, 1);
        stats.copied += AreaOf(all);
        CopyPrefix(frame, background, backdropFrame);
        from = background;
    }
    Send(from, upTo);
}

void RenderDevice::Impl::SendUnder(size_t at, const char* how)
{
    framesSinceVeiled = 0;
    // The picture under the veil, brought up to date where it changed since the store took it:
    // drawn there on the output and taken into the store, which then goes back whole. Or, when
    // that is less, where it changed since the frame the output shows (a popup's panel coming up
    // over a page that stays): drawn there, the output holds the picture, taken whole.
    const int w = outputW, h = outputH;
    thread_local Frame picture;
    thread_local std::vector<Step> pictureSteps;
    CopyPrefix(frame, at, picture);
    const SDL_Rect all{0, 0, w, h};
    const bool listed = StepsOf(picture, w, h, pictureSteps);
    // The area changed since `before` (into `changed`) when small enough to draw again, else -1.
    auto changedSince = [&](const Frame& before)
    {
        if (!listed || before.commands.empty() || !ChangedRegion(before, picture, pictureSteps, w, h, changed))
            return int64_t{-1};
        int64_t area = 0;
        for (const SDL_Rect& r : changed)
            area += AreaOf(r);
        return area * 4 <= static_cast<int64_t>(w) * h * 3 ? area : int64_t{-1};
    };
    const int64_t sinceShown = changedSince(shown), sinceStored = changedSince(veiledFrame);
    if (sinceStored >= 0 && (sinceShown < 0 || sinceStored <= sinceShown))
    {
        SendChanged(at);
        veiled.Take(renderer, changed.data(), changed.size());
        veiled.Put(renderer, &all, 1);
        stats.copied += sinceStored + AreaOf(all);
    }
    else if (sinceShown >= 0)
    {
        changedSince(shown);
        SendChanged(at);
        veiled.Take(renderer, &all, 1);
        stats.copied += AreaOf(all);
    }
    else
    {
        SendWhole(at, BackgroundEnd(steps, w, h, at), true);
        veiled.Take(renderer, &all, 1);
        stats.copied += AreaOf(all);
    }
    std::swap(veiledFrame, picture);
    // What covers it, as the frame draws it.
    ClipAsAfter(at);
    Send(at);
    stats.how = how;
}

void RenderDevice::Impl::SendChanged(size_t upTo)
{
    SDL_Renderer* r = renderer;
    const size_t kept = BackdropFits() && backdropFrame.commands.size() <= upTo ? backdropFrame.commands.size() : 0;
    // Where each rectangle's drawing starts: what the last layer that hides the whole rectangle
    // covers need not be drawn there, nor what the backdrop holds (put back as it was). The
    // rectangles are disjoint, so every put-back goes first, together: the software GPU then
    // finishes what is queued once, not once for each rectangle.
    thread_local std::vector<size_t> firsts;
    thread_local std::vector<SDL_Rect> putBack;
    firsts.clear();
    putBack.clear();
    for (const SDL_Rect& area : changed)
    {
        size_t first = 0;
        for (size_t k = 0; k < steps.size() && steps[k].command < upTo; ++k)
            if (Hides(frame, steps[k], area))
                first = k;
        if (kept && first < steps.size() && steps[first].command < kept)
        {
            putBack.push_back(area);
            stats.copied += AreaOf(area);
            while (first < steps.size() && steps[first].command < kept)
                ++first;
        }
        firsts.push_back(first);
    }
    backdrop.Put(r, putBack.data(), putBack.size());
    for (size_t a = 0; a < changed.size(); ++a)
    {
        const SDL_Rect& area = changed[a];
        for (size_t k = firsts[a]; k < steps.size(); ++k)
        {
            const Step& s = steps[k];
            SDL_Rect clip;
            if (s.command >= upTo || !SDL_HasIntersection(&s.box, &area) || !Intersect(area, s.clip, clip))
                continue;
            SDL_RenderSetClipRect(r, &clip);
            const Command& c = frame.commands[s.command];
            if (c.kind == Command::Clear)
            {
                // Clearing ignores the clip rectangle: the cleared colour goes in as a fill.
                const SDL_FRect all{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                                    static_cast<float>(clip.h)};
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(r, &all);
                stats.filled += AreaOf(clip);
            }
            else
                Send(s.command, s.command + 1);
        }
    }
}

void RenderDevice::Impl::SendFrame(bool gl, int w, int h)
{
    // Worth keeping: a frame that starts by clearing and then draws at least one thing the same
    // as the frame before it.
    size_t keep = 0;
    // Before the first clear the frame may only set the clip rectangle: what the kept commands
    // draw then does not depend on what the output held.
    size_t clear = 0;
    while (clear < frame.commands.size() &&
           (frame.commands[clear].kind == Command::Clip || frame.commands[clear].kind == Command::NoClip))
        ++clear;
    if (gl && !beginningFailed && clear < frame.commands.size() && frame.commands[clear].kind == Command::Clear)
    {
        if (beginning && CommonPrefix(frame, beginningFrame) == beginningFrame.commands.size())
            keep = beginningFrame.commands.size();
        else if (const size_t same = CommonPrefix(frame, shown); same >= clear + 2)
        {
            if (!beginning)
            {
                beginning = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
                if (!beginning)
                {
                    beginningFailed = true;
                    Send(0);
                    return;
                }
                SDL_SetTextureBlendMode(beginning, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(beginning, SDL_ScaleModeNearest);
            }
            SDL_SetRenderTarget(renderer, beginning);
            Send(0, same);
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            CopyPrefix(frame, same, beginningFrame);
            keep = same;
        }
    }
    if (keep == 0)
    {
        Send(0);
        return;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, beginning, nullptr, nullptr);
    ClipAsAfter(keep);
    Send(keep);
}

void RenderDevice::Impl::Send(size_t from, size_t to)
{
    SDL_Renderer* r = renderer;
    for (size_t i = from; i < std::min(to, frame.commands.size()); ++i)
    {
        const Command& c = frame.commands[i];
        switch (c.kind)
        {
        case Command::Clear:
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            // Clearing ignores the clip rectangle, as a full-frame clear should.
            SDL_RenderClear(r);
            stats.filled += static_cast<int64_t>(outputW) * outputH;
            break;
        case Command::Geometry:
        {
            SDL_Texture* tex = c.texture ? static_cast<SDL_Texture*>(c.texture->NativeHandle()) : nullptr;
            if (tex)
                SDL_SetTextureBlendMode(tex, c.blend);
            else
                SDL_SetRenderDrawBlendMode(r, c.blend);
            const SDL_Vertex* v = frame.vertices.data() + c.firstVertex;
            SDL_RenderGeometry(r, tex, v, c.vertexCount, c.indexCount ? frame.indices.data() + c.firstIndex : nullptr,
                               c.indexCount);
            {
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (int k = 0; k < c.vertexCount; ++k)
                {
                    const SDL_FPoint& p = frame.vertices[static_cast<size_t>(c.firstVertex + k)].position;
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                }
                CountFill(PixelBox(x0, y0, x1, y1, outputW, outputH), c.blend != SDL_BLENDMODE_NONE);
            }
            break;
        }
        case Command::Fill:
            SDL_SetRenderDrawBlendMode(r, c.blend);
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(r, &c.rect);
            CountFill(PixelBox(c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h, outputW, outputH),
                      c.blend != SDL_BLENDMODE_NONE);
            break;
        case Command::Clip:
            SDL_RenderSetClipRect(r, &c.clip);
            break;
        case Command::NoClip:
            SDL_RenderSetClipRect(r, nullptr);
            break;
        }
    }
    sent = std::min(to, frame.commands.size());
}

} // namespace eng
