// The one owner of every page: the UI root. It keeps the navigation stack of full-screen menus,
// the enabled pages ordered by drawing order (topmost first), gives touches to the topmost
// pages down to the first modal one, and plays the click sound. It is made once, from the UI
// root template whose direct children are the pages, and is kept across scene changes; a
// second one destroys itself. Pages are reached by their type:
//
//   PageHandler::I()->GotoMenu<HomePage>();
//   if (auto* p = PageHandler::I()->GetMenu<HomePage>()) ...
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
    static PageHandler* I() { return fw::Game::FindCurrent<PageHandler>(); }

    std::vector<eng::Ref<Page>> m_menus;        // every page, in the template's child order
    std::vector<eng::Ref<Page>> m_menuStack;    // the last one is the current menu
    int m_nSortingOrder = 0;                    // each page brought forward gets the next value
    eng::Ref<Page> m_lasMenu;                   // the enabled page drawn topmost
    std::vector<eng::Ref<Page>> m_activedMenus; // enabled pages, topmost first
    eng::Ref<eng::AudioSource> m_audio;         // the click sound

    // Brings up the page of exactly that type as the current menu: the current one fades out
    // (removed from the stack first with bReplaceLast; the whole stack is cleared with
    // bReplaceStack). Hiding and showing the page again makes it refresh on every visit.
    void GotoMenu(const std::type_info& menuType, bool bReplaceStack = false, bool bReplaceLast = false);
    template <class T> void GotoMenu(bool bReplaceStack = false, bool bReplaceLast = false)
    {
        GotoMenu(typeid(T), bReplaceStack, bReplaceLast);
    }
    void GotoMenu(Page* gotoPage, bool bReplaceStack);
    // Hides every page, then shows and enables page nIndex (mod the page count).
    void GotoMenu(int nIndex);
    // Drops the current menu and brings the one below it back.
    void PopMenu();
    void HideAllMenus();
    void ClearMenuStack() { m_menuStack.clear(); }

    Page* GetMenu(const std::type_info& menuType) const;
    template <class T> T* GetMenu() const { return static_cast<T*>(GetMenu(typeid(T))); }
    // The first page of that type on the stack.
    template <class T> T* GetUIPage() const { return static_cast<T*>(FindOnStack(typeid(T))); }
    eng::GameObject* GetMenuObj(const std::type_info& menuType) const;
    Page* GetCurrMenu() const;
    bool IsCurrMenu(const std::type_info& menuType) const;
    bool IsMenuShowing(const std::type_info& menuType) const;
    bool IsMenuNotShowing(const std::type_info& menuType) const { return !IsMenuShowing(menuType); }
    bool IsMenuEnabled(const std::type_info& menuType) const;
    template <class T> bool IsMenuEnabled() const { return IsMenuEnabled(typeid(T)); }
    void Show(const std::type_info& menuType, bool bShow);
    void Enable(const std::type_info& menuType, bool bEnable);
    // Raises the counter for that page even when it is pinned on top.
    void UpdateSortingOrder(const std::type_info& menuType);

    // Called by Page::Enable only.
    void OnMenuEnable(Page* menu);
    void OnMenuDisable(Page* menu);
    // Whether an enabled page is modal; game touches are ignored while one is.
    bool HaveModalNode() const;
    // The click sound, when there is a handler with a source and sound is on.
    static void ButtonClicked();

    int SortingOrder() const { return m_nSortingOrder; }
    void SetSortingOrder(int n) { m_nSortingOrder = n; }
    std::vector<Page*> ActivedMenus() const;
    std::vector<Page*> MenuStack() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Page* FindOnStack(const std::type_info& menuType) const;
    // Bring forward, hide, enable and show again.
    static void BringUp(Page* page);
    void RemoveFromStack(Page* page);
    // Pickers on from the top down to the first modal page; off below it.
    void GivePickers();
};

} // namespace game
