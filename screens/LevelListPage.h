// The level list: two tabs, the normal blocks (a list that scrolls up and down, opened at the
// block being played) and the special blocks (a carousel that goes round, one block at a time).
// A press on an open level plays it; a closed one says why it is closed.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "screens/LevelListTab.h"
#include "screens/Page.h"

#include <functional>
#include <utility>
#include <vector>

namespace eng
{
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
} // namespace eng

namespace game
{

class CircularScrollList;
class LevelBlockPanel;
class LevelCatalogue;
class LevelItem;
class TabButton;

class LevelListPage : public Page
{
  public:
    using BlockTemplate = std::function<LevelBlockPanel*(eng::Transform* parent, int id, bool special)>;

    // What content builds for the page to fill.
    struct Parts
    {
        eng::Ref<eng::ScrollRect> classicScroll;      // the normal-block list
        eng::Ref<CircularScrollList> specialCarousel; // the special-block carousel
        eng::Ref<eng::GameObject> classicList, specialList;
        eng::Ref<TabButton> classicTabButton, specialTabButton;
        eng::Ref<eng::RectTransform> classicHolder; // moved to scroll to a block
        eng::Ref<eng::RectTransform> specialHolder;
        eng::Ref<eng::GameObject> classicLine, specialLine;
        eng::Ref<eng::GameObject> newIcon;
        // Its own backdrop, for when it opens over a level; every scene switches it on or off as
        // it starts (a menu scene whose backdrop looks the same leaves it off).
        eng::Ref<eng::GameObject> background;
        float blockHeight = 1340; // one block panel in the normal list
        float listPadding = 60;   // below the last block
        BlockTemplate blockTemplate;
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }
    LevelListTab Tab() const { return m_currTab; }
    // The block panels MakeList built, in block order.
    const std::vector<eng::Ref<LevelBlockPanel>>& ClassicBlocks() const { return m_classicBlocks; }
    const std::vector<eng::Ref<LevelBlockPanel>>& SpecialBlocks() const { return m_specialBlocks; }

    void OnButtonClicked(eng::Button* button) override;
    // "BackButton", and the device back key.
    void Back();
    void UpdateTab(LevelListTab t);
    // Builds the block panels the catalogue asks for (once) and fills them.
    void MakeList();
    // Moves the normal list so that block b's panel is at the top of the view.
    void ScrollToBlock(int b);
    // The normal block at the top of the view / the special block at the carousel's centre.
    int ShownBlock() const;
    // A level item pressed: play it when open, else say why it is closed.
    void ChooseLevel(LevelItem& item);
    // The items of the block shown on the selected tab.
    std::vector<LevelItem*> ShownItems() const;
    // The scroll sound, on every movement of the normal list.
    void ScrollValueChange(eng::Vector2 normalised);

    // The pictures of the levels near the view asked for, a few of those read made into
    // textures, and those far from it let go (every frame).
    void ShowPicturesNearView();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    LevelCatalogue* Catalogue() const;
    void BuildBlocks(bool special, int count);

    Parts m_parts;
    LevelListTab m_currTab = LevelListTab::Classic;
    float m_countSoundScroll = 0;
    std::vector<eng::Ref<LevelBlockPanel>> m_classicBlocks, m_specialBlocks;
    int m_lastChosenBlock = -1; // the normal block of the level last chosen here this run
    int m_lastChosenSpecial = -1;
};

} // namespace game
