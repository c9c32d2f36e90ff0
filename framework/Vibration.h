// The vibration switch of the settings screen: the stored setting "QV_VIBRATE" (on unless it
// says 0). While it is off the haptics drop every request.
#pragma once

namespace fw
{

class Vibration
{
  public:
    static constexpr const char* VIBRATE_ON = "QV_VIBRATE";

    static bool IsVibrateOn();
    // Flips the stored switch and applies it; switching on vibrates once as a sign.
    static void SwitchVibrate();
    // Hands the stored switch to the haptics (at start-up).
    static void Apply();
};

} // namespace fw
