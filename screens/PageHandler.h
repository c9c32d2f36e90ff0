// The one owner of every page: the UI root. It keeps the navigation stack of full-screen menus,
// the enabled pages ordered by drawing order (topmost first), gives touches to the topmost
// pages down to the first modal one, and plays the click sound. It is made once, from the UI
// root template whose direct children are the pages, and is kept across scene changes; a
// second one destroys itself. Pages are reached by their type:
//
//   PageHandler::Find()->GotoMenu<HomePage>();
//   if (auto* p = PageHandler::Find()->GetMenu<HomePage>()) ...
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "screens/Page.h"

#include <typeinfo>
#include <vector>

namespace eng
{
class AudioSource;
}

namespace game
{

class PageHandler : public eng::Component
{
  public:
    static PageHandler* Find() { return fw::Game::FindCurrent<PageHandler>(); }

    // Brings up the page of exactly that type as the current menu: the current one fades out
    // (removed from the stack first with replaceLast; the whole stack is cleared with
    // replaceStack). Hiding and showing the page again makes it refresh on every visit.
    void GotoMenu(const std::type_info& menuType, bool replaceStack = false, bool replaceLast = false);
    template <class T> void GotoMenu(bool replaceStack = false, bool replaceLast = false)
    {
        GotoMenu(typeid(T), replaceStack, replaceLast);
    }
    void GotoMenu(Page* gotoPage, bool replaceStack);
    // Hides every page, then shows and enables page index (mod the page count).
    void GotoMenu(int index);
    // Drops the current menu and brings the one below it back.
    void PopMenu();
    void HideAllMenus();

    Page* GetMenu(const std::type_info& menuType) const;
    template <class T> T* GetMenu() const { return static_cast<T*>(GetMenu(typeid(T))); }
    eng::GameObject* GetMenuObj(const std::type_info& menuType) const;
    Page* GetCurrMenu() const;
    bool IsCurrMenu(const std::type_info& menuType) const;
    bool IsMenuShowing(const std::type_info& menuType) const;
    bool IsMenuEnabled(const std::type_info& menuType) const;
    template <class T> bool IsMenuEnabled() const { return IsMenuEnabled(typeid(T)); }
    void Show(const std::type_info& menuType, bool show);
    void Enable(const std::type_info& menuType, bool enable);
    // Raises the counter for that page even when it is pinned on top.
    void UpdateSortingOrder(const std::type_info& menuType);

    // Called by Page::Enable only.
    void OnMenuEnable(Page* menu);
    void OnMenuDisable(Page* menu);
    // Whether an enabled page is modal; game touches are ignored while one is.
    bool HaveModalNode() const;
    // The click sound, when there is a handler with a source and sound is on.
    static void ButtonClicked();

    int SortingOrder() const { return m_sortingOrder; }
    // The drawing order for the next page brought forward.
    int NextSortingOrder() { return ++m_sortingOrder; }
    // Every page, in the template's child order.
    std::vector<Page*> Menus() const;
    std::vector<Page*> ActiveMenus() const;
    std::vector<Page*> MenuStack() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // Bring forward, hide, enable and show again.
    static void BringUp(Page* page);
    void RemoveFromStack(Page* page);
    // Pickers on from the top down to the first modal page; off below it.
    void GivePickers();

    std::vector<eng::Ref<Page>> m_menus;       // every page, in the template's child order
    std::vector<eng::Ref<Page>> m_menuStack;   // the last one is the current menu
    int m_sortingOrder = 0;                    // each page brought forward gets the next value
    std::vector<eng::Ref<Page>> m_activeMenus; // enabled pages, topmost first
    eng::Ref<eng::AudioSource> m_audio;        // the click sound
};

} // namespace game
