/*
 * Keeps three lists of pages: all of them, the navigation stack, and the enabled ones sorted by
 * drawing order. Going to a menu or popping one changes the stack and calls Page::Enable, which
 * calls back OnMenuEnable or OnMenuDisable; those update the enabled list and hand out the touch
 * pickers again. References can become empty, so lookups skip such entries, and edits to the stack
 * and the enabled list drop them. Awake must have collected the pages before a lookup by type or
 * index can find one.
 */
#include "screens/PageHandler.h"

#include "framework/GameContext.h"
#include "framework/SoundSwitches.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

#include <algorithm>

namespace game
{

void PageHandler::Awake()
{
    if (Find() && Find() != this)
    {
        eng::Destroy(gameObject()); // the first handler keeps its pages and its stack
        return;
    }
    fw::Game::Current().Put(this);
    m_menus.clear();
    for (size_t i = 0, n = gameObject()->ChildCount(); i < n; ++i)
        if (Page* p = gameObject()->ChildObject(i)->GetComponent<Page>())
        {
            // The index is the position in m_menus, not the child number: with one child before it
            // that has no Page, the page in child slot 3 gets index 2.
            p->SetIndex(static_cast<int>(m_menus.size()));
            m_menus.emplace_back(p);
            p->SetAwake();
        }
    eng::DontDestroyOnLoad(gameObject());
    m_audio = GetComponent<eng::AudioSource>();
}

void PageHandler::OnDestroy() { fw::Game::Leave(this); }

Page* PageHandler::GetMenu(const std::type_info& menuType) const
{
    // The type must match exactly, so a page of a derived class is not found. The static_cast in
    // GetMenu<T> relies on this.
    for (const auto& r : m_menus)
        if (Page* p = r.Get(); p && typeid(*p) == menuType)
            return p;
    return nullptr;
}

eng::GameObject* PageHandler::GetMenuObj(const std::type_info& menuType) const
{
    Page* p = GetMenu(menuType);
    return p ? p->gameObject() : nullptr;
}

Page* PageHandler::GetCurrMenu() const
{
    for (auto it = m_menuStack.rbegin(); it != m_menuStack.rend(); ++it)
        if (Page* p = it->Get())
            return p;
    return nullptr;
}

bool PageHandler::IsCurrMenu(const std::type_info& menuType) const
{
    Page* p = GetCurrMenu();
    return p && typeid(*p) == menuType;
}

bool PageHandler::IsMenuShowing(const std::type_info& menuType) const
{
    eng::GameObject* go = GetMenuObj(menuType);
    // A page that is fading out still counts as showing, though it is no longer enabled.
    return go && go->activeSelf();
}

bool PageHandler::IsMenuEnabled(const std::type_info& menuType) const
{
    return std::any_of(m_activeMenus.begin(), m_activeMenus.end(),
                       [&](const eng::Ref<Page>& r) { return r.Get() && typeid(*r.Get()) == menuType; });
}

void PageHandler::Show(const std::type_info& menuType, bool show)
{
    if (Page* p = GetMenu(menuType))
        p->Show(show);
}

void PageHandler::Enable(const std::type_info& menuType, bool enable)
{
    if (Page* p = GetMenu(menuType))
        p->Enable(enable);
}

void PageHandler::UpdateSortingOrder(const std::type_info& menuType)
{
    if (Page* p = GetMenu(menuType))
        p->SetSortingOrder(++m_sortingOrder);
}

void PageHandler::BringUp(Page* page)
{
    page->UpdateSortingOrder();
    // Hidden first so that Enable finds the page inactive and activates it anew, even if it was
    // already up or still fading out.
    page->Show(false);
    page->Enable(true);
    page->Show(true);
}

void PageHandler::RemoveFromStack(Page* page)
{
    std::erase_if(m_menuStack, [page](const eng::Ref<Page>& r) { return r.Get() == page || !r.Get(); });
}

void PageHandler::GotoMenu(const std::type_info& menuType, bool replaceStack, bool replaceLast)
{
    Page* page = GetMenu(menuType);
    if (!page)
        return;
    // Taken before the stack is touched: after a clear there would be no current menu left to
    // disable.
    Page* cur = GetCurrMenu();
    if (replaceStack)
        m_menuStack.clear();
    else if (cur && replaceLast)
        RemoveFromStack(cur);
    // When the target is the current menu itself, it is disabled here and brought up again below.
    if (cur)
        cur->Enable(false);
    BringUp(page);
    // Removed before it is added, so a page is on the stack only once: from A, B, C, going to A
    // leaves B, C, A, and PopMenu then returns to C.
    RemoveFromStack(page);
    m_menuStack.emplace_back(page);
}

void PageHandler::GotoMenu(Page* gotoPage, bool replaceStack)
{
    if (!gotoPage)
        return;
    if (Page* cur = GetCurrMenu())
        cur->Enable(false);
    if (replaceStack)
        m_menuStack.clear();
    BringUp(gotoPage);
    RemoveFromStack(gotoPage);
    m_menuStack.emplace_back(gotoPage);
}

void PageHandler::GotoMenu(int index)
{
    if (m_menus.empty())
        return;
    for (const auto& r : m_menus)
        if (Page* p = r.Get())
            p->Show(false);
    const int n = static_cast<int>(m_menus.size());
    // The remainder of a negative index is negative or zero, so n is added before the second one:
    // with 5 pages, -1 gives 4 and 7 gives 2.
    if (Page* p = m_menus[static_cast<size_t>(((index % n) + n) % n)].Get())
    {
        p->Show(true);
        p->Enable(true);
    }
}

void PageHandler::PopMenu()
{
    Page* top = GetCurrMenu();
    if (!top)
        return;
    top->Enable(false);
    RemoveFromStack(top);
    // The next page is already last on the stack, so it is not pushed again. If the dropped page
    // was the only one, no menu is current.
    if (Page* next = GetCurrMenu())
        BringUp(next);
}

void PageHandler::HideAllMenus()
{
    for (const auto& r : m_menus)
        if (Page* p = r.Get())
        {
            // Disabling takes the page off the enabled list; hiding it straight after skips the
            // fade.
            p->Enable(false);
            p->Show(false);
        }
    m_menuStack.clear();
}

void PageHandler::OnMenuEnable(Page* menu)
{
    if (!menu)
        return;
    // A page enabled twice is listed once, but the list is still sorted again because its order
    // may have risen.
    if (std::none_of(m_activeMenus.begin(), m_activeMenus.end(),
                     [menu](const eng::Ref<Page>& r) { return r.Get() == menu; }))
        m_activeMenus.emplace_back(menu);
    // Empty references must go before the sort, because the comparison dereferences both pages.
    std::erase_if(m_activeMenus, [](const eng::Ref<Page>& r) { return !r.Get(); });
    // The stable sort leaves pages with equal orders, such as two pinned ones, in the sequence
    // they already had.
    std::stable_sort(m_activeMenus.begin(), m_activeMenus.end(),
                     [](const eng::Ref<Page>& a, const eng::Ref<Page>& b)
                     { return Page::SortingOrderSort(a.Get(), b.Get()) < 0; });
    GivePickers();
}

void PageHandler::OnMenuDisable(Page* menu)
{
    std::erase_if(m_activeMenus, [menu](const eng::Ref<Page>& r) { return r.Get() == menu || !r.Get(); });
    // Once a modal page has left the list, the pages below it can get their pickers back.
    GivePickers();
}

void PageHandler::GivePickers()
{
    bool below = false;
    for (const auto& r : m_activeMenus)
    {
        Page* p = r.Get();
        if (!p)
            continue;
        if (below)
            p->DisableRaycaster();
        else
        {
            p->EnableRaycaster();
            // A modal page keeps its own picker and cuts off those after it: a plain overlay, a
            // modal popup and a menu get on, on and off. A page kept out of touches is not modal,
            // so the walk goes on past it.
            below = p->IsModalUI();
        }
    }
}

bool PageHandler::HaveModalNode() const
{
    return std::any_of(m_activeMenus.begin(), m_activeMenus.end(),
                       [](const eng::Ref<Page>& r) { return r.Get() && r.Get()->IsModalUI(); });
}

void PageHandler::ButtonClicked()
{
    if (!Find() || !fw::SoundSwitches::SoundIsOn())
        return;
    if (eng::AudioSource* a = Find()->m_audio.Get())
        a->Play();
}

// Pages that are gone are left out, so a position in this result can differ from the page's
// GetIndex.
std::vector<Page*> PageHandler::Menus() const
{
    std::vector<Page*> out;
    for (const auto& r : m_menus)
        if (Page* p = r.Get())
            out.push_back(p);
    return out;
}

std::vector<Page*> PageHandler::ActiveMenus() const
{
    std::vector<Page*> out;
    for (const auto& r : m_activeMenus)
        if (Page* p = r.Get())
            out.push_back(p);
    return out;
}

// Oldest first, with the current menu at the back.
std::vector<Page*> PageHandler::MenuStack() const
{
    std::vector<Page*> out;
    for (const auto& r : m_menuStack)
        if (Page* p = r.Get())
            out.push_back(p);
    return out;
}

} // namespace game
