// Taps and vibrations for the player's hand. On the desktop they go to a rumble device or game
// controller where one is plugged in; every request is also logged, so tests and automation can
// tell what was felt. The game switches them off from its vibration setting.
#pragma once

#include <cstdint>
#include <vector>

namespace eng
{

enum class HapticKind
{
    LightTap,
    HeavyTap,
    Vibrate,
};

struct HapticRecord
{
    HapticKind kind = HapticKind::LightTap;
    bool suppressed = false; // asked for while switched off: nothing was felt
    bool onDevice = false;   // a rumble device took it
    uint64_t frame = 0;      // Time::frameCount() when asked
};

class Haptics
{
  public:
    // Starts SDL's haptic and game-controller support so devices can rumble. Without it (tests,
    // or when SDL refuses) requests are only logged.
    static void Init();
    static void Shutdown();

    static void LightTap();
    static void HeavyTap();
    static void Vibrate();

    static void SetEnabled(bool on);
    static bool enabled();

    // Requests since the last ClearLog, oldest first (the newest few thousand).
    static const std::vector<HapticRecord>& Log();
    static void ClearLog();
};

} // namespace eng
