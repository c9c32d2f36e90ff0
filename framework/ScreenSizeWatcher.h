// Notices a change of screen size (a window resized, a phone turned): once a frame, after the
// frame's updates, it compares the size the UI lays out for with the last one seen and calls
// OnResize when either side differs. The base only records the new size; components that must
// lay themselves out again derive from it. The first frame always counts as a change.
#pragma once

#include "platform/core/Component.h"

namespace fw
{

class ScreenSizeWatcher : public eng::Component
{
  public:
    // The width of the last check, -1 before the first.
    int LastWidth() const { return m_lastScreenWidth; }
    // Forgets the size, so the next check reports a change.
    void Reset();
    // Compares now; true when it reported a change.
    bool Check();

  protected:
    void LateUpdate() override { Check(); }
    // Derived components call the base first.
    virtual void OnResize(int width, int height);

  private:
    int m_lastScreenWidth = -1;
    int m_lastScreenHeight = -1;
};

} // namespace fw
