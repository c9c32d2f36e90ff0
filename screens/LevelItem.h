// One level in a block's grid: its number, its picture once it is open, up to three stars, a
// lock while its block is closed and a "new" badge on a special level not yet looked at. The
// item is a button named "LevelButton..."; the level list tells it apart by its LevelItem.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/Sprite.h"
#include "progress/LevelId.h"

#include <array>
#include <string>
#include <utility>

namespace eng
{
class GameObject;
class Text;
class UiImage;
} // namespace eng

namespace game
{

class LevelItem : public eng::Component
{
  public:
    // The frame sprites of a normal and of a special level (content's, before it is placed).
    void SetFrames(eng::SpritePtr normal, eng::SpritePtr special);
    // Which level it stands for: its block, its id (a normal level's id, or its place in its
    // special block) and whether the block is special (the frame follows).
    void SetLevel(int block, int id, bool special);
    int id() const { return m_id; }
    int blockId() const { return m_blockId; }

    // Shows the level as the store has it: locked, open, its stars, new.
    void UpdateStatus();
    // Writes block, id and special into o (the level controller's choice) and returns it.
    LevelId& CopyTo(LevelId& o) const;
    LevelId Key() const { return {m_blockId, m_id, m_special}; }
    void ClearNew();
    bool IsSpecial() const { return m_special; }
    // Finds the named children (when built, before it wakes).
    void FindParts();

    // The parts as they show now: the number text, how many stars, the "new" badge.
    eng::Text* numberText() const;
    int StarsShown() const;
    bool NewBadgeShown() const;

    // The level's picture, which the block panel loads while the item is near the view.
    eng::UiImage* picture() const;
    // The picture's file under assets/; empty for none.
    const std::string& picturePath() const { return m_picturePath; }
    // A new path forgets the picture asked for so far; returns whether the path changed.
    bool SetPicturePath(const std::string& path);
    // The loader's ticket while the picture is asked for or shown, else null.
    const eng::PictureLoader::TicketPtr& pictureTicket() const { return m_pictureTicket; }
    void HoldPicture(eng::PictureLoader::TicketPtr ticket) { m_pictureTicket = std::move(ticket); }
    void DropPicture() { m_pictureTicket.reset(); }

  protected:
    void Awake() override { FindParts(); }

  private:
    void SetSpecialItem(bool s);

    int m_id = 0;
    std::array<eng::Ref<eng::GameObject>, 3> m_stars; // children "Star01" ... "Star03"
    eng::Ref<eng::GameObject> m_starHolder;           // "StarHolder"
    eng::Ref<eng::UiImage> m_picture;                 // "Picture"
    eng::Ref<eng::GameObject> m_new;                  // "NewIcon"
    eng::Ref<eng::GameObject> m_locked;               // "LockedImage"
    eng::Ref<eng::Text> m_numberText;                 // "LevelNumberText"
    bool m_special = false;
    int m_blockId = 0;
    eng::Ref<eng::UiImage> m_frameImage; // the item's own image
    eng::SpritePtr m_normalFrame, m_specialFrame;
    std::string m_picturePath;
    eng::PictureLoader::TicketPtr m_pictureTicket;
    eng::Color m_openTint = eng::Color::White(), m_closedTint = {0.9f, 0.86f, 0.84f, 0.7f}; // the frame's
};

} // namespace game
