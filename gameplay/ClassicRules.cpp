/*
 * Picks the level to play, stores a win and works out what comes next, asking the catalogue and
 * the progress store, which are looked up on each call and may be absent. The choice travels
 * through PlayState: PickObject reads play.chosen, ObjectPlaced resets it, and Next returns a new
 * choice or asks for the level list.
 */
#include "gameplay/ClassicRules.h"

#include "gameplay/CuttableObject.h"
#include "gameplay/PlayState.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"

#include <algorithm>

namespace game
{

LevelTemplatePtr ClassicRules::PickObject(PlayState& play)
{
    LevelCatalogue* cat = LevelCatalogue::Find();
    ProgressStore* prog = ProgressStore::Find();
    if (!cat)
        return nullptr;
    const LevelId& o = play.chosen;
    // An id of -1 stands for no choice; the last level reached is then used, or 0 without a store.
    if (o.id == -1)
        return cat->GetTemplate(cat->GetObj(prog ? prog->GetLastLevel() : 0));
    if (o.special)
        return cat->GetTemplate(cat->GetChallengeObj(o.block, o.id));
    return cat->GetTemplate(cat->GetObj(o.id));
}

void ClassicRules::ObjectPlaced(PlayState& play) { play.chosen.Reset(); }

const char* ClassicRules::CountSound(bool, bool) const { return "PercentSliceFill"; }

void ClassicRules::RecordWin(const LevelResult& r)
{
    ProgressStore* p = ProgressStore::Find();
    if (!p)
        return;
    // The result and the level it opens are one change: one write of the save file.
    const ProgressStore::OneSave once(*p);
    p->AddLevel(r.level, r.stars, r.percentage);
    if (p->IsLastLevelUnlocked(r.level))
        if (LevelCatalogue* c = LevelCatalogue::Find())
            c->NextLevel(r.level);
    p->SubmitTotals();
}

void ClassicRules::AfterWin()
{
    LevelCatalogue* c = LevelCatalogue::Find();
    ProgressStore* p = ProgressStore::Find();
    if (!c || !p)
        return;
    const ProgressStore::OneSave once(*p); // the blocks this win opens, written together
    c->CheckUnlocks();
    c->OpenEarnedBlock();
}

NextLevelChoice ClassicRules::Next(const CuttableObject& obj, PlayState& play)
{
    ProgressStore* p = ProgressStore::Find();
    LevelCatalogue* c = LevelCatalogue::Find();
    NextLevelChoice choice;
    obj.CopyTo(choice.level);
    if (obj.special())
    {
        const int count = c ? c->GetSpecialLevelInBlock(obj.GetBlockID()) : 0;
        // Ids in a special block count from 0, so in a block of 10 the last id is 9.
        if (count == obj.id() + 1)
        {
            play.chosen = choice.level; // the block's last level stays chosen
            choice.toLevelList = true;
            return choice;
        }
        // The next id is held within the block and within the progress made: id 3 of 10, with the
        // store at 3, gives min(4, 9, 3) = 3, the same level again.
        choice.level.id = std::min({obj.id() + 1, count - 1, p ? p->GetLastSpecialLevel(obj.GetBlockID()) : 0});
        return choice;
    }
    if (c && c->IsEndLevel(obj.id()))
    {
        play.justFinishedLastLevel = obj.id();
        choice.toLevelList = true;
        return choice;
    }
    choice.level.id = std::min(obj.id() + 1, p ? p->GetLastLevel() : 0);
    return choice;
}

} // namespace game
