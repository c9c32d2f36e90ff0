/*
 * Builds and keeps up to date the grid of level items for one block. MakeList creates the items
 * and has to come first, since the other methods walk m_items, which is empty until then. Refresh
 * redraws the title, the condition or progress, and the item states; it runs on enable and when
 * Update sees a new text version. ShowPictures is separate and works in steps: one call asks for a
 * picture, and a call made after the texture has arrived puts it in, so it has to be called
 * repeatedly while the panel is near.
 */
#include "screens/LevelBlockPanel.h"

#include "framework/LocalizedText.h"
#include "framework/TextCatalog.h"
#include "platform/core/GameObject.h"
#include "platform/render/PictureLoader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "screens/BlockProgressInfo.h"
#include "screens/GameLoader.h"
#include "screens/LevelItem.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game
{

namespace
{
std::string Upper(std::string s)
{
    // The unsigned char parameter matters: std::toupper is undefined for the negative values a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
void PlaceY(eng::Text* t, float y)
{
    if (auto* rt = t ? t->GetComponent<eng::RectTransform>() : nullptr)
        rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
}
float OffsetY(const eng::Text* t)
{
    const auto* rt = t ? t->GetComponent<eng::RectTransform>() : nullptr;
    return rt ? rt->anchoredPosition().y : 0;
}
} // namespace

void LevelBlockPanel::FitGrid(int count)
{
    // The panel is laid out for as many rows as its list is tall. A block with more levels than
    // those rows hold (a special block's count comes from the catalogue) gets more columns, its
    // items scaled down to stay inside the panel, and the grid centred in the list's height.
    m_gridColumns = std::max(1, m_parts.columns);
    // Back to the plain layout first, so a rebuild with fewer levels does not keep the scale and
    // offset of an earlier fit.
    m_gridScale = 1;
    m_gridTop = 0;
    const eng::RectTransform* list = m_parts.list.Get();
    const int rows = list && m_parts.cellSize.y > 0
                         ? std::max(1, static_cast<int>(std::lround(list->sizeDelta().y / m_parts.cellSize.y)))
                         : 0;
    if (rows == 0 || count <= m_gridColumns * rows)
        return;
    // Rounded up so that every item has a cell. With 4 columns, cells 260 high and a list 1040
    // high there are 4 rows; 20 levels need (20 + 3) / 4 = 5 columns, the scale becomes 4 / 5 =
    // 0.8, and the rows take 832, which leaves 104 above the grid.
    const int columns = (count + rows - 1) / rows;
    m_gridScale = static_cast<float>(m_gridColumns) / static_cast<float>(columns);
    m_gridColumns = columns;
    m_gridTop = (list->sizeDelta().y - static_cast<float>(rows) * m_parts.cellSize.y * m_gridScale) * 0.5f;
}

eng::Vector2 LevelBlockPanel::CellPosition(int i) const
{
    const int cols = m_gridColumns;
    const int row = i / cols, col = i % cols;
    const eng::Vector2 cell = m_parts.cellSize * m_gridScale;
    // The centre of the cell, with x measured from the grid's middle and y going down from the
    // top. With 4 columns of 240 by 260 cells at scale 1, item 5 is in row 1, column 1, and lands
    // at (-120, -390).
    return {(static_cast<float>(col) - (cols - 1) * 0.5f) * cell.x, -m_gridTop - (row + 0.5f) * cell.y};
}

void LevelBlockPanel::SetUpItem(LevelItem& item, int i, const LevelCatalogue& resources) const
{
    if (eng::Text* t = item.numberText())
        t->SetText(std::to_string(i + 1));
    const LevelEntry* e =
        m_parts.special ? resources.GetChallengeObj(m_parts.id, item.id()) : resources.GetObj(item.id());
    // An item whose level the catalogue does not know is hidden but stays in m_items.
    if (!e)
    {
        item.gameObject()->SetActive(false);
        return;
    }
    if (eng::UiImage* p = item.picture(); p && m_parts.picture)
    {
        // Read once the panel comes near the view (ShowPictures); a faint tile until then.
        if (item.SetPicturePath(m_parts.picture(*e)))
        {
            p->sprite = nullptr;
            p->color = m_parts.placeholderTint;
        }
    }
}

bool LevelBlockPanel::HoldsPictures() const
{
    for (const auto& r : m_items)
        if (const LevelItem* item = r.Get(); item && item->pictureTicket())
            return true;
    return false;
}

void LevelBlockPanel::ShowPictures(bool near)
{
    for (auto& r : m_items)
    {
        LevelItem* item = r.Get();
        eng::UiImage* p = item ? item->picture() : nullptr;
        if (!p)
            continue;
        if (!near || item->picturePath().empty())
        {
            // Nothing is touched when there is neither a ticket nor a sprite, so repeated calls
            // for a far panel cost little.
            if (item->pictureTicket() || p->sprite)
            {
                item->DropPicture();
                p->sprite = nullptr;
                p->color = m_parts.placeholderTint;
            }
            continue;
        }
        if (!p->gameObject()->activeSelf())
            continue; // a closed level shows no picture
        // Asked for once: the size is measured now and stays as it is while the item holds the
        // ticket.
        if (!item->pictureTicket())
        {
            // Its size on the screen, in pixels.
            const auto* rt = p->GetComponent<eng::RectTransform>();
            if (!rt)
                continue;
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (eng::Vector2 c : rt->screenCorners())
                x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
            // The longer side of the box around the corners, rounded up and at least 8: a box of
            // 150.2 by 120 asks for 151.
            const int size = std::max(8, static_cast<int>(std::ceil(std::max(x1 - x0, y1 - y0))));
            item->HoldPicture(eng::PictureLoader::Get().Ask(item->picturePath(), size));
        }
        const eng::TexturePtr& tex = item->pictureTicket()->texture;
        // The texture is empty until the picture has been read. Comparing it with the sprite's own
        // avoids creating a new sprite on every call.
        if (tex && (!p->sprite || p->sprite->texture() != tex))
        {
            p->sprite = eng::Sprite::Create(tex, 100.0f);
            p->color = eng::Color::White();
        }
    }
}

void LevelBlockPanel::MakeList(const LevelCatalogue& resources)
{
    eng::RectTransform* list = m_parts.list.Get();
    if (!list || !m_parts.itemTemplate)
        return;
    // Walks backwards so that a child leaving the list does not shift the ones still to be
    // visited.
    for (size_t i = list->gameObject()->ChildCount(); i-- > 0;)
        eng::Destroy(list->gameObject()->ChildObject(i));
    m_items.clear();
    const int n = m_parts.special ? resources.GetSpecialLevelInBlock(m_parts.id) : kLevelsPerBlock;
    FitGrid(n);
    for (int i = 0; i < n; ++i)
    {
        LevelItem* item = m_parts.itemTemplate(list->transform());
        if (!item)
            continue;
        item->transform()->SetLocalScale({m_gridScale, m_gridScale, 1});
        // FindParts and SetLevel both come before SetUpItem, which uses the item's text, picture
        // and id.
        item->FindParts();
        if (auto* rt = item->GetComponent<eng::RectTransform>())
            rt->SetAnchoredPosition(CellPosition(i));
        // Special levels count from 0 within their block, the others run on across blocks: item 3
        // of block 2 gets id 3 + 32 = 35 and the name "LevelButton36".
        item->SetLevel(m_parts.id, m_parts.special ? i : i + 16 * m_parts.id, m_parts.special);
        // Names tell the items apart for automation; the list only asks for "LevelButton".
        item->gameObject()->SetName(m_parts.special
                                        ? "LevelButtonS" + std::to_string(m_parts.id) + "-" + std::to_string(i + 1)
                                        : "LevelButton" + std::to_string(item->id() + 1));
        SetUpItem(*item, i, resources);
        m_items.emplace_back(item);
    }
}

void LevelBlockPanel::UpdateInfos(const LevelCatalogue& resources)
{
    int i = 0;
    for (auto& r : m_items)
        if (LevelItem* item = r.Get())
            SetUpItem(*item, i++, resources);
}

void LevelBlockPanel::OnEnable()
{
    // Recorded before the refresh, so Update does not repeat it for the same version.
    m_textsVersion = fw::TextCatalog::Get().version();
    Refresh();
}

void LevelBlockPanel::Update()
{
    if (m_textsVersion != fw::TextCatalog::Get().version())
        OnEnable();
}

void LevelBlockPanel::Refresh()
{
    const LevelCatalogue* cat = GameLoader::Catalogue();
    ProgressStore* store = ProgressStore::Find();
    if (!cat || !store)
        return;
    eng::Text* title = m_parts.titleText.Get();
    eng::Text* unlock = m_parts.unlockText.Get();
    BlockProgressInfo* info = m_parts.blockInfo.Get();
    if (unlock)
    {
        // The title mirrors the condition text about the middle: with the condition at -30 the
        // title goes to 30. Set on every refresh, because a closed block without text moves it to
        // 0 below.
        PlaceY(title, -OffsetY(unlock));
        const bool open = store->IsBlockUnlocked(m_parts.id, m_parts.special);
        if (info)
            info->SetBlockID(m_parts.id, m_parts.special);
        std::string text;
        if (const LevelBlockUnlock* cond = cat->GetBlockCondition(m_parts.id, m_parts.special))
        {
            text = cond->GetFullDesc(open).value_or("");
            // Blocks further ahead than the next one keep their condition to themselves.
            if (!m_parts.special && !LevelCatalogue::IsBlockUnlocked(m_parts.id, false) &&
                m_parts.id > store->GetLastLevel() / kLevelsPerBlock + 1)
                text.clear();
        }
        fw::SetVerbatim(unlock, text);
        if (!open && text.empty())
            PlaceY(title, 0);
        // The condition and the progress bar exclude each other; a panel without a condition text
        // leaves its progress bar untouched.
        unlock->gameObject()->SetActive(!open);
        if (info)
            info->gameObject()->SetActive(open);
    }
    if (title)
    {
        std::string t;
        if (m_parts.special)
            t = fw::Tr("BLOCK_SPECIAL_TITLE",
                       {std::to_string(m_parts.id + 1), cat->GetSpecialBlockName(m_parts.id).value_or("")});
        else
            t = cat->GetBlockTitle(m_parts.id, false).value_or("");
        title->SetText(Upper(t));
    }
    for (auto& r : m_items)
        if (LevelItem* item = r.Get())
            item->UpdateStatus();
}

} // namespace game
