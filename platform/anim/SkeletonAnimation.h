// A small skeletal animation player: named parts (child objects, each with an optional sprite)
// posed by named clips. One track; a clip plays once or loops, at the player's own time scale on
// top of the game's scaled frame time, and reports when a clip that does not loop has finished.
#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace eng
{

class SpriteRenderer;

// One part and its set-up pose (what it shows where no clip keys it).
struct SkeletonPart
{
    std::string name;
    std::string parent; // an earlier part, or empty for the skeleton's own object
    Vector2 position{};
    float rotation = 0; // degrees about z
    Vector2 scale{1, 1};
    float alpha = 1;
    SpritePtr sprite; // null: a bare joint without a renderer
    Color color = Color::White();
    bool flipX = false;
    bool additive = false;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
};

struct SkeletonData
{
    std::vector<SkeletonPart> parts;
    std::vector<AnimationClip> clips;
};

class SkeletonAnimation : public Component
{
  public:
    // Multiplies the game's scaled frame time for this player.
    float timeScale = 1;
    // Called once each time a clip that does not loop reaches its end, with the clip's name.
    std::function<void(const std::string& clip)> onComplete;

    // Builds the parts as child objects and keeps the clips, replacing an earlier skeleton.
    // Faulty data (duplicate or unknown names, bad times) is logged and left out.
    void Setup(SkeletonData data);

    // Starts a clip from its beginning on track 0 (the only track) and poses its first frame.
    // False, with a log line, for an unknown clip or track; then nothing changes.
    bool SetAnimation(int track, const std::string& name, bool loop);
    // Queues a clip to follow the current one (after its end, or after the current loop round);
    // with nothing playing it starts at once.
    bool AddAnimation(int track, const std::string& name, bool loop);
    void ClearQueue() { m_queue.clear(); }

    // Resumes the current clip; a finished clip starts again from its beginning.
    void Play();
    // Holds the current pose; Play resumes.
    void Stop();

    bool isPlaying() const { return m_playing; }
    bool loop() const { return m_loop; }
    // The current clip (the last one set, also once it has finished), or null.
    const AnimationClip* currentClip() const;
    // Seconds into the current clip.
    float time() const { return m_time; }
    bool HasClip(const std::string& name) const { return FindClip(name) >= 0; }
    const std::vector<AnimationClip>& clips() const { return m_clips; }

    // Moves the current clip on by dt seconds of clip time (Update does this every frame).
    void Advance(float dt);

    // A part's object, or null for an unknown name (or once it was destroyed).
    GameObject* part(const std::string& name) const;
    SpriteRenderer* partRenderer(const std::string& name) const;
    // Changes a part's colour; keyed alpha keeps multiplying its alpha.
    void SetPartColor(const std::string& name, Color c);

  protected:
    void Update() override;

  private:
    struct Part
    {
        SkeletonPart def;
        Ref<GameObject> object;
        Ref<SpriteRenderer> renderer;
    };
    struct Queued
    {
        int clip;
        bool loop;
    };

    int FindClip(const std::string& name) const;
    int FindPart(const std::string& name) const;
    void Begin(int clip, bool loop, float time);
    void ApplyPose();
    bool CheckTrack(int track) const;

    std::vector<Part> m_parts;
    std::vector<AnimationClip> m_clips;
    // Per clip, per track: the index of the part it moves (tracks for unknown parts are dropped).
    std::vector<std::vector<int>> m_trackParts;
    std::deque<Queued> m_queue;
    int m_clip = -1;
    bool m_loop = false;
    bool m_playing = false;
    float m_time = 0;
    unsigned m_starts = 0; // counts clip starts, so a completion callback that starts one is seen
};

} // namespace eng
