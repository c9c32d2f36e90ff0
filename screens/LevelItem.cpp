/*
 * Draws one cell of the level grid from progress data. FindParts binds the named children,
 * SetFrames and SetLevel give the cell its frames and its level, and UpdateStatus asks the
 * progress store which parts to show. References to the parts may be empty, so they are checked at
 * each use. SetFrames has to come before SetLevel, because only SetLevel puts a frame on the
 * image.
 */
#include "screens/LevelItem.h"

#include "framework/Helpers.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progress/ProgressStore.h"

#include <cstdio>
#include <utility>

namespace game
{

namespace
{
eng::GameObject* Child(const eng::GameObject& root, const char* name)
{
    auto* t = fw::Helpers::FindChildRecursive<eng::Transform>(root, name);
    return t ? t->gameObject() : nullptr;
}
bool Shown(const eng::Ref<eng::GameObject>& r) { return r && r->activeSelf(); }
void SetActive(const eng::Ref<eng::GameObject>& r, bool on)
{
    if (eng::GameObject* g = r.Get())
        g->SetActive(on);
}
} // namespace

// Fills only the references still empty, so the call from Awake keeps what an earlier call found.
// Star names count from one: i = 0 looks for "Star01".
void LevelItem::FindParts()
{
    const eng::GameObject& me = *gameObject();
    for (int i = 0; i < 3; ++i)
        if (!m_stars[i])
        {
            char name[16];
            std::snprintf(name, sizeof name, "Star%02d", i + 1);
            m_stars[i] = Child(me, name);
        }
    if (!m_starHolder)
        m_starHolder = Child(me, "StarHolder");
    if (!m_picture)
        m_picture = fw::Helpers::FindChildRecursive<eng::UiImage>(me, "Picture");
    if (!m_new)
        m_new = Child(me, "NewIcon");
    if (!m_locked)
        m_locked = Child(me, "LockedImage");
    if (!m_numberText)
        m_numberText = fw::Helpers::FindChildRecursive<eng::Text>(me, "LevelNumberText");
    if (!m_frameImage)
        m_frameImage = GetComponent<eng::UiImage>();
}

// An open level shows picture and stars, a closed level in an open block its number, and a level
// in a closed block the lock. Number, lock and badge go off first, so nothing from an earlier
// state stays on. Without a store the cell is left as it was.
void LevelItem::UpdateStatus()
{
    ProgressStore* store = ProgressStore::Find();
    if (!store)
        return;
    if (eng::Text* t = m_numberText.Get())
        t->gameObject()->SetActive(false);
    SetActive(m_locked, false);
    SetActive(m_new, false);
    const LevelId key = Key();
    const bool open = store->IsLevelUnlocked(key);
    if (eng::UiImage* f = m_frameImage.Get())
        f->color = open ? m_openTint : m_closedTint;
    if (!open)
    {
        SetActive(m_starHolder, false);
        if (eng::UiImage* p = m_picture.Get())
            p->gameObject()->SetActive(false);
        if (store->IsBlockUnlocked(m_blockId, m_special))
        {
            if (eng::Text* t = m_numberText.Get())
                t->gameObject()->SetActive(true);
        }
        else
            SetActive(m_locked, true);
        return;
    }
    if (eng::UiImage* p = m_picture.Get())
        p->gameObject()->SetActive(true);
    SetActive(m_starHolder, true);
    const int n = store->GetStarForListItem(key);
    // With n = 2, Star01 and Star02 go on and Star03 goes off.
    for (int i = 0; i < 3; ++i)
        SetActive(m_stars[i], i < n);
    if (m_special)
        SetActive(m_new, store->IsSpecialNewUnlock(key));
}

void LevelItem::SetFrames(eng::SpritePtr normal, eng::SpritePtr special)
{
    m_normalFrame = std::move(normal);
    m_specialFrame = std::move(special);
}

void LevelItem::SetLevel(int block, int id, bool special)
{
    m_blockId = block;
    m_id = id;
    SetSpecialItem(special);
}

eng::Text* LevelItem::numberText() const { return m_numberText.Get(); }

eng::UiImage* LevelItem::picture() const { return m_picture.Get(); }

// A closed level hides only the holder and leaves the stars' own flags alone, so the holder must
// be checked first.
int LevelItem::StarsShown() const
{
    int n = 0;
    if (Shown(m_starHolder))
        for (const auto& s : m_stars)
            n += Shown(s) ? 1 : 0;
    return n;
}

bool LevelItem::NewBadgeShown() const { return Shown(m_new); }

// An unchanged path keeps the ticket, so a picture already asked for is not dropped.
bool LevelItem::SetPicturePath(const std::string& path)
{
    if (path == m_picturePath)
        return false;
    m_picturePath = path;
    m_pictureTicket.reset();
    return true;
}

void LevelItem::SetSpecialItem(bool s)
{
    m_special = s;
    // A missing frame sprite leaves the image as it was.
    if (eng::UiImage* f = m_frameImage.Get())
        if (eng::SpritePtr frame = s ? m_specialFrame : m_normalFrame)
            f->sprite = frame;
}

LevelId& LevelItem::CopyTo(LevelId& o) const
{
    o = Key();
    return o;
}

void LevelItem::ClearNew() { SetActive(m_new, false); }

} // namespace game
