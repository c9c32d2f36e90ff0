// One block in the level list: its title, its unlock condition while it is closed or its
// progress bar once open, and the grid of its levels.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng
{
class RectTransform;
class Text;
class Transform;
} // namespace eng

namespace game
{

class BlockProgressInfo;
class LevelCatalogue;
class LevelItem;
struct LevelEntry;

class LevelBlockPanel : public eng::Component
{
  public:
    using ItemTemplate = std::function<LevelItem*(eng::Transform* parent)>;
    using PictureOf = std::function<std::string(const LevelEntry&)>;

    // What content builds for the panel to fill.
    struct Parts
    {
        int id = 0; // the block
        ItemTemplate itemTemplate;
        eng::Ref<eng::RectTransform> list; // holds the items
        eng::Ref<eng::Text> titleText;
        eng::Ref<eng::Text> unlockText; // the block's condition
        bool special = false;
        eng::Ref<BlockProgressInfo> blockInfo;
        // The grid: this many columns, each cell this large (list units), from the list's top.
        int columns = 4;
        eng::Vector2 cellSize{240, 260};
        PictureOf picture; // a level's picture: its file under assets/ (authored)
        // What an open level's picture shows until it is read: a faint tile.
        eng::Color placeholderTint{0.36f, 0.2f, 0.12f, 0.12f};
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }
    // The items MakeList built, in level order.
    const std::vector<eng::Ref<LevelItem>>& Items() const { return m_items; }

    // Rebuilds the grid: one item per level of the block.
    void MakeList(const LevelCatalogue& resources);
    // Numbers and pictures of the items there are.
    void UpdateInfos(const LevelCatalogue& resources);
    // The title, condition or progress, and every item's state, from the store.
    void Refresh();
    // The pictures of its open levels while the panel is near the view: asked for at the size
    // they show and put in as they arrive (the placeholder until then); let go when not near.
    void ShowPictures(bool near);
    // Whether any of its pictures is asked for or shown.
    bool HoldsPictures() const;

  protected:
    void OnEnable() override;
    // Its title and condition follow a switch of the language.
    void Update() override;

  private:
    unsigned m_textsVersion = 0;
    void SetUpItem(LevelItem& item, int i, const LevelCatalogue& resources) const;
    eng::Vector2 CellPosition(int i) const;
    // How the grid is laid out for `count` items (see MakeList).
    void FitGrid(int count);
    int m_gridColumns = 4;
    float m_gridScale = 1;
    float m_gridTop = 0;
    float m_titleOffset = 0; // the title's place while the condition text shows beside it

    Parts m_parts;
    std::vector<eng::Ref<LevelItem>> m_items;
};

} // namespace game
