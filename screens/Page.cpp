/*
 * Fades a panel in and out and keeps its touches, drawing order and button clicks in step with
 * that. The canvas group's blocksRaycasts is the enabled state itself: Enable sets it and reports
 * to PageHandler, and Update moves the alpha towards it frame by frame. Disabling leaves the
 * object active so that the fade can play, and Update hides it at the end. Awake collects the
 * components and wires the buttons that the rest relies on.
 */
#include "screens/Page.h"

#include "framework/SmoothDamp.h"
#include "framework/TextCatalog.h"
#include "framework/UiMotion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/UiImage.h"
#include "screens/PageHandler.h"

namespace game
{

// Outside the editor only empty references are looked up, so motions given through SetMotions
// before the page wakes are kept, unless that list is empty.
void Page::SetUp(bool editor)
{
    if (editor || !m_canvasGroup)
        m_canvasGroup = GetComponent<eng::CanvasGroup>();
    if (editor || !m_canvas)
        m_canvas = GetComponent<eng::Canvas>();
    if (editor || !m_darkBG)
    {
        m_darkBG = nullptr;
        // The first direct child with this name ends the search. If it has no UiImage, the page
        // has no backdrop and is not modal.
        for (size_t i = 0, n = gameObject()->ChildCount(); i < n; ++i)
            if (eng::GameObject* c = gameObject()->ChildObject(i); c->name() == "DarkPanel")
            {
                m_darkBG = c->GetComponent<eng::UiImage>();
                break;
            }
    }
    if (editor || m_moveUIs.empty())
    {
        m_moveUIs.clear();
        // Motions on inactive children are left out, unlike the buttons below.
        for (fw::UiMotion* m : gameObject()->GetComponentsInChildren<fw::UiMotion>(false))
            m_moveUIs.emplace_back(m);
    }
    if (editor || m_buttons.empty())
    {
        m_buttons.clear();
        for (eng::Button* b : gameObject()->GetComponentsInChildren<eng::Button>(true))
            m_buttons.emplace_back(b);
    }
    if (editor || !m_raycaster)
        m_raycaster = GetComponent<eng::BaseRaycaster>();
}

void Page::Awake()
{
    SetUp(false);
    UpdateButtonOnClickedListener(false);
    m_transitionFactor = 0;
    if (eng::CanvasGroup* g = m_canvasGroup.Get())
        g->alpha = 0;
    Enable(false);
    Show(false);
    // Listeners are replaced, not added, so this second pass still leaves one per button.
    UpdateButtonOnClickedListener(false);
    // The same flag makes EnableRaycaster do nothing, so the handler cannot switch the picker back
    // on.
    if (m_dontUseRaycaster)
        DisableRaycaster();
}

void Page::Enable(bool enable)
{
    if (eng::CanvasGroup* g = m_canvasGroup.Get())
        g->blocksRaycasts = enable;
    if (enable && !gameObject()->activeSelf())
        gameObject()->SetActive(true);
    for (auto& r : m_moveUIs)
        if (fw::UiMotion* m = r.Get())
        {
            m->Show(enable);
            if (enable)
                m->ResetMe();
        }
    PageHandler* handler = PageHandler::Find();
    if (enable)
    {
        // The new order must be set before the handler is told, because OnMenuEnable sorts the
        // enabled pages by it.
        UpdateSortingOrder();
        if (handler)
            handler->OnMenuEnable(this);
    }
    else if (handler)
        handler->OnMenuDisable(this);
}

bool Page::IsEnabled() const
{
    const eng::CanvasGroup* g = m_canvasGroup.Get();
    // Without a canvas group a page cannot count as enabled, so Update takes its fade to 0 and
    // hides it.
    return g && g->blocksRaycasts;
}

bool Page::IsModalUI() const
{
    const eng::UiImage* bg = m_darkBG.Get();
    return !m_dontUseRaycaster && bg && bg->raycastTarget;
}

void Page::Show(bool show) { gameObject()->SetActive(show); }

void Page::UpdateSortingOrder()
{
    if (GetSortingOrder() == kPinnedOnTop)
        return;
    if (PageHandler* h = PageHandler::Find())
        SetSortingOrder(h->NextSortingOrder());
}

void Page::SetSortingOrder(int n)
{
    if (eng::Canvas* c = m_canvas.Get())
        c->SetSortingOrder(n);
}

int Page::GetSortingOrder() const
{
    const eng::Canvas* c = m_canvas.Get();
    return c ? c->sortingOrder() : 0;
}

void Page::EnableRaycaster()
{
    if (eng::BaseRaycaster* r = m_raycaster.Get(); r && !m_dontUseRaycaster)
        r->SetEnabled(true);
}

void Page::DisableRaycaster()
{
    if (eng::BaseRaycaster* r = m_raycaster.Get())
        r->SetEnabled(false);
}

void Page::OnButtonClicked(eng::Button* button)
{
    if (button)
        eng::Log(button->gameObject()->name());
    PageHandler::ButtonClicked();
}

void Page::UpdateButtonOnClickedListener(bool reset)
{
    if (reset || m_buttons.empty())
    {
        m_buttons.clear();
        for (eng::Button* b : gameObject()->GetComponentsInChildren<eng::Button>(true))
            m_buttons.emplace_back(b);
    }
    for (auto& r : m_buttons)
        if (eng::Button* b = r.Get())
        {
            // This drops listeners added by other code too, so those have to be attached
            // afterwards.
            b->onClick.RemoveAllListeners();
            // References are captured, not raw pointers: a click after the page is gone does
            // nothing, and a lost button arrives as null, which OnButtonClicked accepts.
            b->onClick.AddListener(
                [page = eng::Ref<Page>(this), button = eng::Ref<eng::Button>(b)]
                {
                    if (Page* p = page.Get())
                        p->OnButtonClicked(button.Get());
                });
        }
}

int Page::SortingOrderSort(const Page* m1, const Page* m2)
{
    if (m1 == m2)
        return 0;
    // The orders are compared, not subtracted, since kPinnedOnTop minus a negative order would
    // overflow. Orders 7 and 3 give -1, which puts 7 first.
    const int o1 = m1->GetSortingOrder(), o2 = m2->GetSortingOrder();
    if (o2 < o1)
        return -1;
    return o1 != o2 ? 1 : 0;
}

void Page::Update()
{
    if (const unsigned v = fw::TextCatalog::Get().version(); v != m_textsVersion)
    {
        // Version 0 means that no version has been noted yet, so the first one is stored without a
        // callback. After that, a switch made while the page was hidden is noticed on its next
        // active frame.
        const bool first = m_textsVersion == 0;
        m_textsVersion = v;
        if (!first)
            OnLanguageChanged();
    }
    const float target = IsEnabled() ? 1.0f : 0.0f;
    const float scale = m_unscaledFade ? 1.0f : eng::Time::timeScale();
    const float dt = m_unscaledFade ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
    // deltaTime shrinks with the time scale, so the smoothing time is shrunk as well to keep the
    // fade's real speed: at scale 0.5 it is 0.075 against steps of half the size.
    m_transitionFactor = fw::Math::SmoothDamp(m_transitionFactor, target, m_velocity, m_smoothDampTime * scale, dt);
    // The smoothed value creeps towards 0, so anything under 0.01 counts as faded out.
    if (!IsEnabled() && m_transitionFactor < 0.01f)
        Show(false);
    if (eng::CanvasGroup* g = m_canvasGroup.Get())
        g->alpha = m_transitionFactor;
    for (auto& r : m_moveUIs)
        if (fw::UiMotion* m = r.Get())
            m->OnUpdate();
}

} // namespace game
