#include "screens/MessageBoxPage.h"

#include "framework/GameContext.h"
#include "framework/LocalizedText.h"
#include "framework/Localizer.h"
#include "framework/TextCatalog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/PageHandler.h"

namespace game
{

const char* MessageResultTag(MessageResult r)
{
    static const char* const tags[] = {"MB_YES",      "MB_NO",    "MB_OK",    "MB_CANCEL", "MB_QUIT",
                                       "MB_CONTINUE", "MB_RETRY", "MB_LATER", "MB_RATE",   "MB_WATCH"};
    const int i = static_cast<int>(r);
    return i >= 0 && i < static_cast<int>(MessageResult::COUNT) ? tags[i] : "";
}

const char* MessageResultName(MessageResult r)
{
    static const char* const names[] = {"YES",      "NO",    "OK",    "CANCEL", "QUIT",
                                        "CONTINUE", "RETRY", "LATER", "RATE",   "WATCH"};
    const int i = static_cast<int>(r);
    if (r == MessageResult::INVALID)
        return "INVALID";
    return i >= 0 && i < static_cast<int>(MessageResult::COUNT) ? names[i] : "COUNT";
}

namespace
{
void SetActive(eng::RectTransform* rt, bool on)
{
    if (rt)
        rt->gameObject()->SetActive(on);
}
} // namespace

void MessageBoxPage::Awake()
{
    fw::Game::Current().Put(this);
    Page::Awake();
    if (eng::RectTransform* s = m_secondaryButton.Get())
        m_vSecondaryOrgPos = s->anchoredPosition();
    if (eng::RectTransform* t = m_tertiaryButton.Get())
        m_vTertiaryOrgPos = t->anchoredPosition();
    m_placesKnown = true;
}

void MessageBoxPage::OnDestroy() { fw::Game::Leave(this); }

void MessageBoxPage::ShowMessage(const std::string& sHeader, const std::string& sMessage, MessageResult primary,
                                 MessageResult secondary, MessageResult tertiary, Page* receiver,
                                 const std::string& sID)
{
    Enable(true);
    m_sHeader = sHeader;
    m_sMessage = sMessage;
    m_primary = primary;
    m_secondary = secondary;
    m_tertiary = tertiary;
    m_receiver = receiver;
    m_sReceiverID = sID;
    UpdateBox();
    UpdateSortingOrder();
}

bool MessageBoxPage::Show(const std::string& sHeader, const std::string& sMessage, MessageResult primary,
                          MessageResult secondary, MessageResult tertiary, Page* receiver, const std::string& sID)
{
    if (!instance())
        return false;
    instance()->ShowMessage(sHeader, sMessage, primary, secondary, tertiary, receiver, sID);
    return true;
}

void MessageBoxPage::UpdateBox()
{
    if (eng::Text* t = m_titleText.Get())
        fw::SetVerbatim(t, m_sHeader);
    if (eng::Text* t = m_messageText.Get())
        fw::SetVerbatim(t, m_sMessage);
    auto label = [](MessageResult r)
    {
        // The localiser's table, in the chosen language; the catalogue when there is none yet.
        const fw::Localizer* loc = fw::Localizer::I();
        const std::string text = loc ? loc->GetText(MessageResultTag(r)) : std::string();
        return text.empty() ? fw::Tr(MessageResultTag(r)) : text;
    };
    if (m_secondary != MessageResult::INVALID)
        if (eng::Text* t = m_secondaryText.Get())
            fw::SetVerbatim(t, label(m_secondary));
    if (m_tertiary != MessageResult::INVALID)
        if (eng::Text* t = m_tertiaryText.Get())
            fw::SetVerbatim(t, label(m_tertiary));
    PlaceButtons();
    eng::Log(std::string("Message box: ") + MessageResultName(m_primary) + " " + MessageResultName(m_secondary) + " " +
             MessageResultName(m_tertiary));
}

void MessageBoxPage::PlaceButtons()
{
    eng::RectTransform *p = m_primaryButton.Get(), *s = m_secondaryButton.Get(), *t = m_tertiaryButton.Get();
    const bool useS = m_secondary != MessageResult::INVALID, useT = m_tertiary != MessageResult::INVALID;
    SetActive(p, m_primary != MessageResult::INVALID);
    SetActive(s, useS);
    SetActive(t, useT);
    if (!m_placesKnown)
        return;
    const eng::Vector2 middle = (m_vSecondaryOrgPos + m_vTertiaryOrgPos) * 0.5f;
    if (s)
        s->SetAnchoredPosition(useS && !useT ? middle : m_vSecondaryOrgPos);
    if (t)
        t->SetAnchoredPosition(useT && !useS ? middle : m_vTertiaryOrgPos);
}

void MessageBoxPage::Update()
{
    Page::Update();
    PlaceButtons();
}

void MessageBoxPage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button)
        return;
    const std::string& name = button->gameObject()->name();
    const eng::RectTransform* primary = m_primaryButton.Get();
    MessageResult result = MessageResult::INVALID;
    if (name == "PrimaryButton" || (name == "DarkPanel" && primary && primary->gameObject()->activeSelf()))
        result = m_primary;
    else if (name == "SecondaryButton")
        result = m_secondary;
    else if (name == "TertiaryButton")
        result = m_tertiary;
    else
        return;
    Answer(result);
}

void MessageBoxPage::Back()
{
    if (!IsEnabled())
        return;
    PageHandler::ButtonClicked();
    for (MessageResult r : {m_tertiary, m_secondary, m_primary})
        if (r != MessageResult::INVALID)
            return Answer(r);
    Enable(false);
}

void MessageBoxPage::Answer(MessageResult result)
{
    // Closed first, so a receiver may open the box again with its next question.
    eng::Ref<Page> receiver = m_receiver;
    const std::string id = m_sReceiverID;
    m_receiver = nullptr;
    Enable(false);
    if (Page* r = receiver.Get())
        r->OnMessageReceiver(result, id);
}

} // namespace game
