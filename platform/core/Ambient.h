// Decorations that loop for as long as a page is shown (a glow turning behind a reward, an icon
// that wiggles every few seconds) are there for a player who is looking. Once nobody has touched,
// clicked, scrolled, moved the mouse or pressed a key for a while, they ease to a stop, so a page
// waiting for a touch draws nothing new: the renderer skips its frames and the game costs next to
// no CPU. The player's next sign of life eases them back in a fraction of a second.
//
// Only decorations ask for this; anything the game's rules move (objects, timers, pieces gliding
// apart) runs on at full speed.
#pragma once

namespace eng
{

class Ambient
{
  public:
    static constexpr float kRestAfter = 10.0f; // seconds without the player before decorations rest
    static constexpr float kEase = 0.6f;       // seconds to come to rest, or back to full speed

    // The player is there: a touch, a click, the mouse moving, a key, a wheel turn, the window
    // coming back to the front.
    static void NoteActivity();
    // Once a frame, before the scripts update: `unscaledDt` real seconds have passed.
    static void Update(float unscaledDt);

    // A looping decoration's speed factor: 1 while the player is about, easing down to exactly 0
    // after kRestAfter seconds without them.
    static float pace();
    // At rest (pace 0): a loop that cannot slow down smoothly (a wiggle) starts no new round.
    static bool resting();
    // Real seconds since the player's last sign.
    static float idleSeconds();

    // A fresh start: the player counts as just seen.
    static void Reset();
};

} // namespace eng
