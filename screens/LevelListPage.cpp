/*
 * Runs the level list page: it builds block panels from the catalogue, keeps one tab on view,
 * loads pictures around the view and turns button presses into play or an explanation. OnEnable
 * builds missing panels before it scrolls, since ScrollToBlock clamps against the panels that
 * exist. The selected tab steers ShownBlock, ShownItems and the picture pass. The blocks last
 * chosen are kept in the page, so a reopened list can return to them.
 */
#include "screens/LevelListPage.h"

#include "framework/ScreenFader.h"
#include "framework/SoundPlayer.h"
#include "framework/TextCatalog.h"
#include "gameplay/LevelCommands.h"
#include "gameplay/PlayState.h"
#include "platform/core/GameObject.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "screens/CircularScrollList.h"
#include "screens/GameLoader.h"
#include "screens/LevelBlockPanel.h"
#include "screens/LevelItem.h"
#include "screens/PageHandler.h"
#include "screens/SceneStarts.h"
#include "screens/SnapItem.h"
#include "screens/TabButton.h"
#include "screens/TextPopupPage.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
constexpr const char* kPassPrevious = "LIST_PASS_PREVIOUS";

void SetActive(const eng::Ref<eng::GameObject>& r, bool on)
{
    if (eng::GameObject* g = r.Get())
        g->SetActive(on);
}
} // namespace

LevelCatalogue* LevelListPage::Catalogue() const { return GameLoader::Catalogue(); }

void LevelListPage::Awake()
{
    Page::Awake();
    if (eng::ScrollRect* s = m_parts.classicScroll.Get())
        s->onValueChanged.AddListener([this](eng::Vector2 p) { ScrollValueChange(p); });
    if (CircularScrollList* c = m_parts.specialCarousel.Get())
        c->onCurrentChanged.AddListener([](int) { fw::SoundPlayer::Play("UIScroll", 0.5f); });
}

// Does nothing when the panel count already matches, so existing panels keep their items; any
// other count destroys the whole set and builds it again.
void LevelListPage::BuildBlocks(bool special, int count)
{
    auto& blocks = special ? m_specialBlocks : m_classicBlocks;
    eng::RectTransform* holder = (special ? m_parts.specialHolder : m_parts.classicHolder).Get();
    if (!holder || !m_parts.blockTemplate || static_cast<int>(blocks.size()) == count)
        return;
    for (auto& r : blocks)
        if (LevelBlockPanel* p = r.Get())
            eng::Destroy(p->gameObject());
    blocks.clear();
    for (int b = 0; b < count; ++b)
    {
        LevelBlockPanel* panel = m_parts.blockTemplate(holder->transform(), b, special);
        if (!panel)
            continue;
        // Normal blocks are stacked downwards here: at the default height of 1340, block 2 sits at
        // y = -2680. Special ones are left to the carousel.
        if (auto* rt = panel->GetComponent<eng::RectTransform>(); rt && !special)
            rt->SetAnchoredPosition({0, -m_parts.blockHeight * static_cast<float>(b)});
        if (special && !panel->GetComponent<CircularScrollItem>())
            panel->gameObject()->AddComponent<CircularScrollItem>();
        blocks.emplace_back(panel);
    }
    // The scroll range comes from the holder's height: three blocks give 3 * 1340 + 60 = 4080. The
    // carousel gathers its items only now, once every panel carries its CircularScrollItem.
    if (!special)
        holder->SetSizeDelta(
            {holder->sizeDelta().x, m_parts.blockHeight * static_cast<float>(count) + m_parts.listPadding});
    else if (CircularScrollList* c = m_parts.specialCarousel.Get())
        c->GatherItems();
}

void LevelListPage::MakeList()
{
    LevelCatalogue* cat = Catalogue();
    if (!cat)
        return;
    const int levels = static_cast<int>(cat->Lists().levels.size());
    // Rounds up, so a single level past a full block still gets a panel, and no levels give no
    // blocks.
    BuildBlocks(false, (levels + kLevelsPerBlock - 1) / kLevelsPerBlock);
    BuildBlocks(true, static_cast<int>(cat->Lists().specials.size()));
    for (auto* blocks : {&m_classicBlocks, &m_specialBlocks})
        for (auto& r : *blocks)
            if (LevelBlockPanel* p = r.Get())
            {
                if (p->Items().empty())
                    p->MakeList(*cat);
                else
                    p->UpdateInfos(*cat);
                p->Refresh(); // a panel made just now was shown before it had its items
            }
    UpdateButtonOnClickedListener(true); // the new items are buttons of this page
}

void LevelListPage::OnEnable()
{
    LevelCatalogue* cat = Catalogue();
    // Tries again on each opening while panels are missing. An empty special list counts as
    // missing only if the catalogue has specials.
    if (cat && (m_classicBlocks.empty() || (m_specialBlocks.empty() && !cat->Lists().specials.empty())))
        MakeList();
    UpdateTab(m_currTab);
    const ProgressStore* store = ProgressStore::Find();
    SetActive(m_parts.newIcon, store && store->HaveNew());
    // Picks the start position by priority: the level just finished (-1 for none), then the block
    // last chosen here, then the last level in the store. A finished level also forces the normal
    // tab, because ScrollToBlock moves only that list.
    if (const int last = PlayState::Get().justFinishedLastLevel; last != -1)
    {
        UpdateTab(LevelListTab::Classic);
        ScrollToBlock(LevelId::BlockOf(last));
    }
    else if (m_lastChosenBlock >= 0)
        ScrollToBlock(m_lastChosenBlock);
    else if (store)
        ScrollToBlock(LevelId::BlockOf(store->GetLastLevel()));
    if (CircularScrollList* c = m_parts.specialCarousel.Get(); c && m_lastChosenSpecial >= 0)
        c->SnapTo(m_lastChosenSpecial, true);
}

void LevelListPage::OnDisable()
{
    // A closed list holds no pictures.
    for (auto* blocks : {&m_classicBlocks, &m_specialBlocks})
        for (auto& r : *blocks)
            if (LevelBlockPanel* p = r.Get())
                p->ShowPictures(false);
    Page::OnDisable();
}

void LevelListPage::Update()
{
    Page::Update();
    ShowPicturesNearView();
}

void LevelListPage::ShowPicturesNearView()
{
    // A few a frame: each is a small texture, made and sent to the renderer.
    constexpr int kUploadsPerFrame = 4;
    eng::PictureLoader::Get().Upload(kUploadsPerFrame);
    const auto& dev = eng::RenderDevice::Get();
    const float w = static_cast<float>(dev.width()), h = static_cast<float>(dev.height());
    // Near: within a screen of the view (read ahead of the scroll); kept while within two.
    auto reach = [&](const LevelBlockPanel& p, float screens)
    {
        const auto* rt = p.GetComponent<eng::RectTransform>();
        if (!rt || !p.gameObject()->activeInHierarchy())
            return false;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (eng::Vector2 c : rt->screenCorners())
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        // Overlap test against the view grown by that many screens on each side: with h = 2000 and
        // screens = 1, a panel counts vertically while y1 > -2000 and y0 < 4000.
        return x1 > -w * screens && x0 < w * (1 + screens) && y1 > -h * screens && y0 < h * (1 + screens);
    };
    for (auto* blocks : {&m_classicBlocks, &m_specialBlocks})
    {
        // The two comparisons agree only for the selected tab's own set, so panels of the hidden
        // tab are told to show no pictures.
        const bool shown = (blocks == &m_classicBlocks) == (m_currTab == LevelListTab::Classic);
        // Starting to show needs one screen, staying needs two. The gap keeps a panel at the edge
        // from loading and dropping its pictures over and over as the list moves a little.
        for (auto& r : *blocks)
            if (LevelBlockPanel* p = r.Get())
                p->ShowPictures(shown && (reach(*p, 1) || (p->HoldsPictures() && reach(*p, 2))));
    }
}

void LevelListPage::UpdateTab(LevelListTab t)
{
    m_currTab = t;
    const bool classic = t == LevelListTab::Classic;
    SetActive(m_parts.classicList, classic);
    SetActive(m_parts.specialList, !classic);
    if (TabButton* b = m_parts.classicTabButton.Get())
        b->SetSelected(classic);
    if (TabButton* b = m_parts.specialTabButton.Get())
        b->SetSelected(!classic);
    SetActive(m_parts.classicLine, classic);
    SetActive(m_parts.specialLine, !classic);
}

// An index out of range is clamped, and to 0 when there are no panels. A larger y moves the holder
// up: block 2 wants 2 * 1340 = 2680, but with a holder of 4080 and a view of 2000 it stops at
// 2080.
void LevelListPage::ScrollToBlock(int b)
{
    eng::RectTransform* holder = m_parts.classicHolder.Get();
    eng::ScrollRect* scroll = m_parts.classicScroll.Get();
    if (!holder)
        return;
    const int blocks = static_cast<int>(m_classicBlocks.size());
    b = std::clamp(b, 0, std::max(0, blocks - 1));
    float y = m_parts.blockHeight * static_cast<float>(b);
    // Not past the end of the list: the last blocks fill the view from the bottom.
    if (const auto* view = scroll ? scroll->viewport() : nullptr)
        y = std::min(y, std::max(0.0f, holder->sizeDelta().y - view->rect().height));
    // Any leftover scroll speed would carry the list away from the position set next.
    if (scroll)
        scroll->StopMovement();
    holder->SetAnchoredPosition({holder->anchoredPosition().x, y});
}

int LevelListPage::ShownBlock() const
{
    if (m_currTab == LevelListTab::Special)
    {
        const CircularScrollList* c = m_parts.specialCarousel.Get();
        return c ? std::max(0, c->Current()) : 0;
    }
    const eng::RectTransform* holder = m_parts.classicHolder.Get();
    if (!holder || m_parts.blockHeight <= 0)
        return 0;
    const int blocks = std::max(1, static_cast<int>(m_classicBlocks.size()));
    // The block whose panel covers the upper third of the view.
    const float y = holder->anchoredPosition().y + m_parts.blockHeight / 3;
    // A third of a block is added so the answer changes before a block has wholly passed: at y =
    // 900, (900 + 446.7) / 1340 floors to 1. Pulling the list far past its top gives a negative
    // value, which clamps to 0.
    return std::clamp(static_cast<int>(std::floor(y / m_parts.blockHeight)), 0, blocks - 1);
}

std::vector<LevelItem*> LevelListPage::ShownItems() const
{
    std::vector<LevelItem*> out;
    const auto& blocks = m_currTab == LevelListTab::Special ? m_specialBlocks : m_classicBlocks;
    const int b = ShownBlock();
    if (b < 0 || b >= static_cast<int>(blocks.size()))
        return out;
    if (const LevelBlockPanel* p = blocks[b].Get())
        for (const auto& r : p->Items())
            if (LevelItem* i = r.Get())
                out.push_back(i);
    return out;
}

// Adds up speed instead of counting calls, so faster scrolling sounds more often. At a speed of
// 3500 each call adds 10; eight calls reach 80, which is not over the limit, and the ninth plays
// the sound and starts again from 0.
void LevelListPage::ScrollValueChange(eng::Vector2 normalised)
{
    const eng::ScrollRect* s = m_parts.classicScroll.Get();
    if (!s || m_currTab != LevelListTab::Classic || normalised.y == 0 || normalised.y == 1)
        return;
    const float speed = std::floor(std::fabs(s->velocity().y));
    if (speed <= 0)
        return;
    m_countSoundScroll += speed / 350;
    if (m_countSoundScroll > 80)
    {
        m_countSoundScroll = 0;
        fw::SoundPlayer::Play("UIScroll", 0.5f);
    }
}

void LevelListPage::Back()
{
    // Back to the page below (the home page); from a level, or from a scene where the list is
    // all there is, back to the home scene.
    PageHandler* h = PageHandler::Find();
    if (!LevelInPlay() && h && h->MenuStack().size() > 1)
        h->PopMenu();
    else
        HomeManager::LoadScene();
}

void LevelListPage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button)
        return;
    const std::string& name = button->gameObject()->name();
    if (name == "BackButton")
        Back();
    else if (name.find("LevelButton") != std::string::npos)
    {
        if (LevelItem* item = button->GetComponent<LevelItem>())
            ChooseLevel(*item);
    }
    else if (name.find("ClassicButton") != std::string::npos)
        UpdateTab(LevelListTab::Classic);
    else if (name.find("SpecialButton") != std::string::npos)
        UpdateTab(LevelListTab::Special);
    else if (name == "PrevBlockButton" || name == "NextBlockButton")
    {
        if (CircularScrollList* c = m_parts.specialCarousel.Get())
            c->Step(name == "NextBlockButton" ? 1 : -1);
    }
}

// The badge goes away on any press of a special level, even a closed one. The open case returns
// early; everything after it only picks the message that explains why the level is closed.
void LevelListPage::ChooseLevel(LevelItem& item)
{
    ProgressStore& store = ProgressStore::Get();
    const LevelId key = item.Key();
    if (item.IsSpecial())
    {
        store.ClearSpecialNewUnlock(key);
        item.ClearNew();
        // Read after the store has cleared this level, so the page's icon goes out with the last
        // new one.
        SetActive(m_parts.newIcon, store.HaveNew());
    }
    if (store.IsLevelUnlocked(key))
    {
        if (key.special)
            m_lastChosenSpecial = key.block;
        else
            m_lastChosenBlock = key.block;
        PlayState::Get().mode = PlayMode::ClassicMode;
        // A running level takes the choice directly and the list gets out of its way; otherwise
        // the choice is handed over before the game scene starts to load.
        if (LevelCommands* level = LevelInPlay())
        {
            level->PlayLevel(item.Key());
            // The level starts in place, under the list.
            if (PageHandler* h = PageHandler::Find(); h && h->GetCurrMenu() == this)
                h->PopMenu();
            else
                Enable(false);
        }
        else
        {
            ChooseLevelToPlay(item.Key());
            if (PageHandler* h = PageHandler::Find())
                h->HideAllMenus();
            if (fw::ScreenFader* f = fw::ScreenFader::Find())
                f->LoadSceneAsync("IngameScene", 1.5f);
        }
        return;
    }
    const LevelCatalogue* cat = Catalogue();
    if (key.special)
    {
        if (!store.IsBlockUnlocked(key.block, true))
        {
            const LevelBlockUnlock* cond = cat ? cat->GetBlockCondition(key.block, true) : nullptr;
            if (cond)
                TextPopupPage::Show(cond->GetFullDesc(false).value_or(""), true);
            return;
        }
    }
    else
    {
        const int b = key.block;
        const LevelBlockUnlock* cond = cat ? cat->GetBlockCondition(b, false) : nullptr;
        // Names the unlock condition only for the block right after the one holding the last
        // level, and only while it is unmet. Blocks further on, and closed levels in open blocks,
        // get the general message instead.
        if (!store.IsBlockUnlocked(b, false) && b == store.GetLastLevel() / kLevelsPerBlock + 1 && cond &&
            !cond->CanUnlockBlock())
        {
            TextPopupPage::Show(cond->GetFullDesc(false).value_or(""), true);
            return;
        }
    }
    TextPopupPage::Show(fw::Tr(kPassPrevious), false);
}

} // namespace game
