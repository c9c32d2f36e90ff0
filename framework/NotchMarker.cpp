#include "framework/NotchMarker.h"

namespace fw
{

namespace
{
// A property of the device's screen (the browser page reports it), the same for every game.
bool g_notched = false;
} // namespace

bool NotchMarker::IsNotched() { return g_notched; }

void NotchMarker::SetNotchedForTesting(bool notched) { g_notched = notched; }

void NotchMarker::SetNotched(bool notched) { g_notched = notched; }

} // namespace fw
