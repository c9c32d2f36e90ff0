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
    int m_id = 0;                                     // a normal level's id, or the level's place in its special block
    std::array<eng::Ref<eng::GameObject>, 3> m_stars; // children "Star01" ... "Star03"
    eng::Ref<eng::GameObject> m_starHolder;           // "StarHolder"
    eng::Ref<eng::UiImage> m_picture;                 // "Picture"
    eng::Ref<eng::GameObject> m_new;                  // "NewIcon"
    eng::Ref<eng::GameObject> m_locked;               // "LockedImage"
    eng::Ref<eng::Text> m_numberText;                 // "LevelNumberText"
    bool m_special = false;
    int m_blockID = 0;
    eng::Ref<eng::UiImage> m_frameImage; // the item's own image
    eng::SpritePtr m_normalFrame, m_specialFrame;
    std::string m_picturePath;                     // the level's picture under assets/
    eng::PictureLoader::TicketPtr m_pictureTicket; // while the picture is asked for or shown
    eng::Color m_openTint = eng::Color::White(), m_closedTint = {0.9f, 0.86f, 0.84f, 0.7f}; // the frame's

    // Shows the level as the store has it: locked, open, its stars, new.
    void UpdateStatus();
    void SetSpecialItem(bool s);
    // Writes block, id and special into o (the level controller's choice) and returns it.
    LevelId& CopyTo(LevelId& o) const;
    LevelId Key() const { return {m_blockID, m_id, m_special}; }
    void ClearNew();
    bool IsSpecial() const { return m_special; }
    // Finds the named children (when built, before it wakes).
    void FindParts();

  protected:
    void Awake() override { FindParts(); }
};

} // namespace game
