/*
 * Rounds the UI size to integers and passes any difference from the remembered pair to OnResize.
 */
#include "framework/ScreenSizeWatcher.h"

#include "platform/ui/UiScreen.h"

#include <cmath>

namespace fw
{

void ScreenSizeWatcher::Reset()
{
    m_lastScreenWidth = -1;
    m_lastScreenHeight = -1;
}

bool ScreenSizeWatcher::Check()
{
    const int w = static_cast<int>(std::lround(eng::UiScreen::width()));
    const int h = static_cast<int>(std::lround(eng::UiScreen::height()));
    if (w == m_lastScreenWidth && h == m_lastScreenHeight)
        return false;
    OnResize(w, h);
    return true;
}

// An override that skips this leaves the old size stored, so Check reports a change every frame.
void ScreenSizeWatcher::OnResize(int width, int height)
{
    m_lastScreenWidth = width;
    m_lastScreenHeight = height;
}

} // namespace fw
