// What the cards after a timed run (the endless run, the daily challenge) share: the way on.
// "ReplayButton" plays again (the next run already waits behind the card; one that has moved on
// starts over), "HomeButton", "BackButton" and the back key go home. The play state knows while
// the card shows.
#pragma once

#include "screens/Page.h"

namespace game
{

class RunEndCard : public Page
{
  public:
    void OnButtonClicked(eng::Button* button) override;
    void Enable(bool on) override;
    // The back key: home, as the card's home button goes.
    void Back();

  protected:
    // The run's own state: the card's flag on the play state, and whether the next run still
    // waits for its first swipe.
    virtual void SetCardShown(bool on) = 0;
    virtual bool NextRunWaits() const = 0;
};

} // namespace game
