/*
 * Asks the player one question at a time and sends the choice back to the page that asked.
 * ShowMessage stores the question, the receiver and its id, then fills the texts and lays out the
 * buttons. A click or the back key picks a result and hands it to Answer, which closes the box and
 * calls the receiver. The places of the second and third buttons are read on waking, and later
 * layouts are worked out from them.
 */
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

// The table is indexed by the enum value, so its order must match MessageResult: RETRY is 6 and
// gives tags[6], "MB_RETRY". The range check follows COUNT, not the array length, so a value added
// before COUNT needs an entry here and in the names table below.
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
    // Tested apart because -1 would otherwise fail the range check and be logged as "COUNT".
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
    // Must be read before PlaceButtons first moves a button, since the middle is worked out from
    // these two places.
    if (eng::RectTransform* s = m_parts.secondaryButton.Get())
        m_secondaryOriginalPos = s->anchoredPosition();
    if (eng::RectTransform* t = m_parts.tertiaryButton.Get())
        m_tertiaryOriginalPos = t->anchoredPosition();
    m_placesKnown = true;
}

void MessageBoxPage::OnDestroy() { fw::Game::Leave(this); }

// Calling this while a box is open replaces the question and its receiver, so the earlier receiver
// gets no answer.
void MessageBoxPage::ShowMessage(const std::string& header, const std::string& message, MessageResult primary,
                                 MessageResult secondary, MessageResult tertiary, Page* receiver, const std::string& id)
{
    Enable(true);
    m_header = header;
    m_message = message;
    m_primary = primary;
    m_secondary = secondary;
    m_tertiary = tertiary;
    m_receiver = receiver;
    m_receiverId = id;
    UpdateBox();
    UpdateSortingOrder();
}

bool MessageBoxPage::Show(const std::string& header, const std::string& message, MessageResult primary,
                          MessageResult secondary, MessageResult tertiary, Page* receiver, const std::string& id)
{
    if (!Find())
        return false;
    Find()->ShowMessage(header, message, primary, secondary, tertiary, receiver, id);
    return true;
}

void MessageBoxPage::UpdateBox()
{
    if (eng::Text* t = m_parts.titleText.Get())
        fw::SetVerbatim(t, m_header);
    if (eng::Text* t = m_parts.messageText.Get())
        fw::SetVerbatim(t, m_message);
    auto label = [](MessageResult r)
    {
        // The localiser's table, in the chosen language; the catalogue when there is none yet.
        const fw::Localizer* loc = fw::Localizer::Find();
        const std::string text = loc ? loc->GetText(MessageResultTag(r)) : std::string();
        // A tag that the localiser gives no text for also falls back to the catalogue.
        return text.empty() ? fw::Tr(MessageResultTag(r)) : text;
    };
    // An unused button keeps its old label, which does not show because PlaceButtons hides the
    // button.
    if (m_secondary != MessageResult::INVALID)
        if (eng::Text* t = m_parts.secondaryText.Get())
            fw::SetVerbatim(t, label(m_secondary));
    if (m_tertiary != MessageResult::INVALID)
        if (eng::Text* t = m_parts.tertiaryText.Get())
            fw::SetVerbatim(t, label(m_tertiary));
    PlaceButtons();
    eng::Log(std::string("Message box: ") + MessageResultName(m_primary) + " " + MessageResultName(m_secondary) + " " +
             MessageResultName(m_tertiary));
}

void MessageBoxPage::PlaceButtons()
{
    eng::RectTransform *p = m_parts.primaryButton.Get(), *s = m_parts.secondaryButton.Get(),
                       *t = m_parts.tertiaryButton.Get();
    const bool useS = m_secondary != MessageResult::INVALID, useT = m_tertiary != MessageResult::INVALID;
    SetActive(p, m_primary != MessageResult::INVALID);
    SetActive(s, useS);
    SetActive(t, useT);
    // SetAwake can register the page before Awake has run, so a box may be opened while the places
    // are still unread. Buttons are shown and hidden even then; moving them waits for a later
    // call.
    if (!m_placesKnown)
        return;
    // With places at x -120 and 120, a lone button goes to 0. Using the stored places, not the
    // current positions, gives the same result however often this runs.
    const eng::Vector2 middle = (m_secondaryOriginalPos + m_tertiaryOriginalPos) * 0.5f;
    if (s)
        s->SetAnchoredPosition(useS && !useT ? middle : m_secondaryOriginalPos);
    if (t)
        t->SetAnchoredPosition(useT && !useS ? middle : m_tertiaryOriginalPos);
}

void MessageBoxPage::Update()
{
    Page::Update();
    // Runs after the base has stepped the page's motions, so this placement has the last word in
    // the frame.
    PlaceButtons();
}

void MessageBoxPage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button)
        return;
    const std::string& name = button->gameObject()->name();
    const eng::RectTransform* primary = m_parts.primaryButton.Get();
    MessageResult result = MessageResult::INVALID;
    // A tap on the backdrop counts as the primary answer, but only while the primary button is on
    // show.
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
    // A box that is already closed may still be fading out and must not answer again.
    if (!IsEnabled())
        return;
    PageHandler::ButtonClicked();
    // Tried from the last button to the first: YES, NO, INVALID answers NO, and a lone OK answers
    // OK. With no button in use the box closes and no receiver is called.
    for (MessageResult r : {m_tertiary, m_secondary, m_primary})
        if (r != MessageResult::INVALID)
            return Answer(r);
    Enable(false);
}

void MessageBoxPage::Answer(MessageResult result)
{
    // Closed first, so a receiver may open the box again with its next question.
    eng::Ref<Page> receiver = m_receiver;
    // A copy, because a receiver that opens the box again overwrites m_receiverId while it may
    // still be reading id.
    const std::string id = m_receiverId;
    // Cleared so that one question reaches its receiver at most once.
    m_receiver = nullptr;
    Enable(false);
    if (Page* r = receiver.Get())
        r->OnMessageReceiver(result, id);
}

} // namespace game
