/*
 * Keeps the vibration switch in the stored settings and passes it on to the haptics.
 */
#include "framework/Vibration.h"

#include "platform/haptics/Haptics.h"
#include "platform/io/Settings.h"

namespace fw
{

bool Vibration::IsVibrateOn() { return eng::Settings::Get().GetInt(VIBRATE_ON, 1) == 1; }

void Vibration::SwitchVibrate()
{
    const bool on = !IsVibrateOn();
    eng::Settings::Get().SetInt(VIBRATE_ON, on ? 1 : 0);
    // Has to come before the vibration below, which haptics still switched off would drop.
    Apply();
    if (on)
        eng::Haptics::Vibrate();
}

void Vibration::Apply() { eng::Haptics::SetEnabled(IsVibrateOn()); }

} // namespace fw
