/*
 * Runs one message from a single timer. ShowText resets the timer, Update derives the size and the
 * rise from it each frame, and LetGo turns a sticky message into a transient one partway. Awake
 * registers the page with the running game, which is how the static Show finds it.
 */
#include "screens/TextPopupPage.h"

#include "framework/GameContext.h"
#include "framework/LocalizedText.h"
#include "framework/Math.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/PageHandler.h"

namespace game
{

void TextPopupPage::Awake()
{
    fw::Game::Current().Put(this);
    Page::Awake();
}

void TextPopupPage::OnDestroy() { fw::Game::Leave(this); }

void TextPopupPage::ShowText(const std::string& text, bool dontHide)
{
    eng::RectTransform* rt = m_parts.textRect.Get();
    if (!rt)
        return;
    m_dontHide = dontHide;
    if (eng::Text* t = m_parts.popupText.Get())
        fw::SetVerbatim(t, text);
    Enable(true);
    m_stateTimer = 0;
    rt->SetAnchoredPosition(dontHide ? eng::Vector2{0, 0} : eng::Vector2{0, -1});
    // Starts at zero size, so the text cannot flash at full size before Update first scales it.
    rt->transform()->SetLocalScale({0, 0, 1});
}

bool TextPopupPage::Show(const std::string& text, bool dontHide)
{
    if (!Find())
        return false;
    Find()->ShowText(text, dontHide);
    return true;
}

const std::string& TextPopupPage::CurrentText() const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    const eng::Text* t = m_parts.popupText.Get();
    return t ? t->text() : none;
}

void TextPopupPage::LetGo()
{
    if (!Sticky() || m_stateTimer <= 0.5f)
        return;
    m_dontHide = false;
    // Winds the timer back to where the shrink begins. After ten seconds on screen, t - 1 would
    // already be 9 and the message would vanish without shrinking.
    if (m_stateTimer > 1)
        m_stateTimer = 1;
    if (PageHandler* h = PageHandler::Find())
        h->OnMenuEnable(this); // no longer modal: the pages below take touches again
}

void TextPopupPage::Update()
{
    Page::Update();
    eng::RectTransform* rt = m_parts.textRect.Get();
    if (!rt)
        return;
    if (eng::Input::GetMouseButtonDown(0))
        LetGo();
    const float t = m_stateTimer += eng::Time::deltaTime();
    // The growth factor's input reaches 1 after 0.2 seconds, as 0.2 * 5 = 1.
    float a = fw::Math::SmoothIn(t * 5);
    if (t > 1)
    {
        if (m_dontHide)
            a = 1;
        else
        {
            // The shrink runs from t = 1 and its input reaches 1 a third of a second later.
            a = 1 - fw::Math::SmoothIn((t - 1) * 3);
            if (IsEnabled())
                Enable(false);
        }
    }
    rt->transform()->SetLocalScale({a, a, 1});
    if (!m_dontHide)
        rt->SetAnchoredPosition(rt->anchoredPosition() + eng::Vector2{0, a});
    if (eng::UiImage* bar = m_parts.bar.Get())
        if (auto* barRt = bar->GetComponent<eng::RectTransform>())
        {
            barRt->SetAnchoredPosition(rt->anchoredPosition());
            barRt->transform()->SetLocalScale({a, a, 1});
        }
}

} // namespace game
