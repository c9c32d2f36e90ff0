/*
 * Turns each tap or vibration request into a rumble on the first usable SDL device and a log
 * entry. Request is the common path: it checks the enabled switch, lets PlayOnDevice find or reuse
 * a device, and records the outcome even when nothing played. All of it shares one HapticState,
 * reached through S(). Devices are opened only after Init has succeeded, and lazily, on the first
 * enabled request.
 */
#include "platform/haptics/Haptics.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <SDL.h>

#include <string>

namespace eng
{
namespace
{
constexpr size_t LOG_LIMIT = 4096;
constexpr Uint32 SUBSYSTEMS = SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;

struct Feel
{
    float strength; // 0..1
    Uint32 ms;
};

Feel FeelOf(HapticKind k)
{
    switch (k)
    {
    case HapticKind::LightTap:
        return {0.35f, 25};
    case HapticKind::HeavyTap:
        return {0.8f, 45};
    case HapticKind::Vibrate:
        return {1.0f, 400};
    }
    // Reached only by a value outside the enum; it asks for no strength and no time.
    return {0, 0};
}

struct HapticState
{
    bool enabled = true;
    bool sdlStarted = false;
    SDL_Haptic* haptic = nullptr;
    SDL_GameController* controller = nullptr;
    std::vector<HapticRecord> log;
};

HapticState& S()
{
    static HapticState s;
    return s;
}

void CloseDevices()
{
    HapticState& s = S();
    if (s.haptic)
        SDL_HapticClose(s.haptic);
    if (s.controller)
        SDL_GameControllerClose(s.controller);
    s.haptic = nullptr;
    s.controller = nullptr;
}

// Opens the first device that can rumble, when none is open yet (devices come and go).
bool FindDevice()
{
    HapticState& s = S();
    if (s.haptic || s.controller)
        return true;
    // A negative count, SDL's error result, simply skips the loop.
    for (int i = 0, n = SDL_NumHaptics(); i < n; ++i)
    {
        SDL_Haptic* h = SDL_HapticOpen(i);
        // SDL needs SDL_HapticRumbleInit before SDL_HapticRumblePlay, so a device counts as found
        // only once that has worked.
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
        {
            s.haptic = h;
            return true;
        }
        if (h)
            SDL_HapticClose(h);
    }
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i)
    {
        if (!SDL_IsGameController(i))
            continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c))
        {
            s.controller = c;
            return true;
        }
        if (c)
            SDL_GameControllerClose(c);
    }
    return false;
}

bool PlayOnDevice(HapticKind k)
{
    HapticState& s = S();
    if (!s.sdlStarted || !FindDevice())
        return false;
    const Feel f = FeelOf(k);
    int rc = -1;
    if (s.haptic)
        rc = SDL_HapticRumblePlay(s.haptic, f.strength, f.ms);
    else if (s.controller)
    {
        // Scales 0..1 to SDL's 16-bit motor range: LightTap's 0.35 becomes 22937, sent to both
        // motors.
        const auto level = static_cast<Uint16>(f.strength * 0xFFFF);
        rc = SDL_GameControllerRumble(s.controller, level, level, f.ms);
    }
    if (rc == 0)
        return true;
    // Most likely unplugged: let the next request look again.
    CloseDevices();
    return false;
}

void Request(HapticKind k)
{
    HapticState& s = S();
    HapticRecord r{k, !s.enabled, false, Time::frameCount()};
    if (s.enabled)
        r.onDevice = PlayOnDevice(k);
    // At 4096 entries the oldest 1024 go at once, leaving 3072, so the costly shift at the front
    // doesn't happen on every request.
    if (s.log.size() >= LOG_LIMIT)
        s.log.erase(s.log.begin(), s.log.begin() + LOG_LIMIT / 4);
    s.log.push_back(r);
}
} // namespace

void Haptics::Init()
{
    HapticState& s = S();
    if (s.sdlStarted)
        return;
    if (SDL_InitSubSystem(SUBSYSTEMS) != 0)
    {
        LogWarning(std::string("haptics: no rumble support: ") + SDL_GetError());
        return;
    }
    // Set only on success, so a failed Init can be tried again.
    s.sdlStarted = true;
}

void Haptics::Shutdown()
{
    HapticState& s = S();
    if (!s.sdlStarted)
        return;
    // Devices must be closed while their subsystems are still running. sdlStarted going false then
    // stops later requests from looking for one.
    CloseDevices();
    SDL_QuitSubSystem(SUBSYSTEMS);
    s.sdlStarted = false;
}

void Haptics::LightTap() { Request(HapticKind::LightTap); }
void Haptics::HeavyTap() { Request(HapticKind::HeavyTap); }
void Haptics::Vibrate() { Request(HapticKind::Vibrate); }

void Haptics::SetEnabled(bool on) { S().enabled = on; }
bool Haptics::enabled() { return S().enabled; }

// This is the live log, not a copy: later requests and ClearLog change it under the caller.
const std::vector<HapticRecord>& Haptics::Log() { return S().log; }
void Haptics::ClearLog() { S().log.clear(); }

} // namespace eng
