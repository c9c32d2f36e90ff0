/*
 * Compares the rounded UI size with the stored pair and hands a difference to OnResize, which
 * stores it so that the next check is quiet.
 */
#include "framework/ScreenSizeWatcher.h"

#include "platform/ui/UiScreen.h"

#include <cmath>

namespace fw
{

void ScreenSizeWatcher::Reset()
{
    // No real screen size is -1, so the next check must differ.
    m_nLastScreenWidth = -1;
    m_nLastScreenHeight = -1;
}

bool ScreenSizeWatcher::Check()
{
    const int w = static_cast<int>(std::lround(eng::UiScreen::width()));
    const int h = static_cast<int>(std::lround(eng::UiScreen::height()));
    if (w == m_nLastScreenWidth && h == m_nLastScreenHeight)
        return false;
    OnResize(w, h);
    return true;
}

void ScreenSizeWatcher::OnResize(int width, int height)
{
    m_nLastScreenWidth = width;
    m_nLastScreenHeight = height;
}

} // namespace fw
