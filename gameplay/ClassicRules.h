// The classic level run: the level chosen (or the last one reached), the tutorial on the
// first levels, a second-long count-up, stars kept in the progress store, and on to the next
// level of the block until the catalogue or the special block ends.
#pragma once

#include "gameplay/ModeRules.h"

namespace game
{

class ClassicRules : public ModeRules
{
  public:
    ClassicRules() : ModeRules(PlayMode::ClassicMode) {}

    LevelTemplatePtr PickObject(PlayState& play) override;
    void ObjectPlaced(PlayState& play) override;
    bool HasTutorial() const override { return true; }
    bool OpensListAfterLastLevel() const override { return true; }
    bool CountsAtOnce() const override { return false; }
    const char* CountSound(bool win, bool perfect) const override;
    bool ShowsResult() const override { return true; }
    void RecordWin(const LevelResult& result) override;
    void AfterWin() override;
    NextLevelChoice Next(const CuttableObject& played, PlayState& play) override;
    bool PlaysLevels() const override { return true; }
    LossNext Lost(PlayState&, bool) override { return LossNext::Restart; }
};

} // namespace game
