// The game's side of rewarded video adverts, as the game manager sees it: whether a video is
// loaded, show one, and three flags that the advertising side sets (possibly from another
// thread) and the main loop polls once a frame.
#pragma once

#include "framework/GameContext.h"

#include <atomic>

namespace fw
{

enum class VideoAdStatus : int
{
    Invalid = -1, // no video in progress
    Waiting = 0,  // shown, no result yet
    Failed = 1,
    Success = 2,
};

class RewardedVideoHandler
{
  public:
    virtual ~RewardedVideoHandler() = default;

    // The handler the running game uses, or null while there is none.
    static RewardedVideoHandler* Find()
    {
        Game* game = Game::Running();
        return game ? game->Find<RewardedVideoHandler>() : nullptr;
    }

    virtual bool IsRewardBasedVideoLoaded() const = 0;
    // Shows a loaded video; with requestNew a missing one is asked for.
    virtual void ShowRewardBasedVideo(bool requestNew) = 0;
    // Asks for a video where none is loaded.
    virtual void RequestRewardedVideo() = 0;

    void ResetRewardedVideoFlags()
    {
        m_videoClosed = false;
        m_videoShown = false;
        m_videoResult = VideoAdStatus::Invalid;
    }
    bool IsRewardedVideoFinished() const { return m_videoShown && m_videoClosed; }

    // A network's result, from any thread: the first result of a shown video decides success;
    // `finished` marks the video closed.
    void OnVideoResult(bool success, bool finished)
    {
        VideoAdStatus waiting = VideoAdStatus::Waiting;
        m_videoResult.compare_exchange_strong(waiting, success ? VideoAdStatus::Success : VideoAdStatus::Failed);
        m_videoClosed = finished;
    }

    // Where a shown video stands: shown, closed, and the network's result so far.
    struct VideoState
    {
        bool closed = false;
        bool shown = false;
        VideoAdStatus result = VideoAdStatus::Invalid;
    };
    // A video is being shown: waiting for its result, not closed. Returns the state it replaced.
    VideoState MarkVideoShown()
    {
        const VideoState was{m_videoClosed, m_videoShown, m_videoResult};
        m_videoClosed = false;
        m_videoShown = true;
        m_videoResult = VideoAdStatus::Waiting;
        return was;
    }
    // Puts back what MarkVideoShown replaced (the network could not show the video after all).
    void RestoreVideoState(const VideoState& was)
    {
        m_videoClosed = was.closed;
        m_videoShown = was.shown;
        m_videoResult = was.result;
    }
    VideoAdStatus videoResult() const { return m_videoResult; }
    // A video was shown and its result not handed out yet.
    bool videoShown() const { return m_videoShown; }
    // A shown video that has not closed yet.
    bool videoOnScreen() const { return m_videoShown && !m_videoClosed; }

  protected:
    // Makes h the running game's handler (null: none), in place of any other.
    static void SetCurrent(RewardedVideoHandler* h)
    {
        Game* game = Game::Running();
        if (!game)
            return;
        if (RewardedVideoHandler* now = game->Find<RewardedVideoHandler>())
            game->Unregister(now);
        if (h)
            game->Register<RewardedVideoHandler>(h, nullptr);
    }

  private:
    // Set by the advertising side, possibly from another thread; polled on the main loop.
    std::atomic<bool> m_videoClosed{false};
    std::atomic<bool> m_videoShown{false};
    std::atomic<VideoAdStatus> m_videoResult{VideoAdStatus::Invalid};
};

} // namespace fw
