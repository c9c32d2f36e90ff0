// A three-button dialog: a title, a message and up to three answers. The page that opened it
// hears the answer through OnMessageReceiver with the id it gave. The secondary and tertiary
// buttons take their labels from the menu texts; when only one of them is used it moves to the
// middle between their two places.
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "screens/MessageResult.h"
#include "screens/Page.h"

#include <string>

namespace eng
{
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class MessageBoxPage : public Page
{
  public:
    static MessageBoxPage* instance() { return fw::Game::FindCurrent<MessageBoxPage>(); }

    eng::Ref<eng::RectTransform> m_primaryButton, m_secondaryButton, m_tertiaryButton;
    eng::Ref<eng::Text> m_titleText, m_messageText, m_secondaryText, m_tertiaryText;
    eng::Ref<Page> m_receiver;
    std::string m_sReceiverID;
    MessageResult m_primary = MessageResult::OK;
    MessageResult m_secondary = MessageResult::INVALID;
    MessageResult m_tertiary = MessageResult::INVALID;
    std::string m_sHeader, m_sMessage;
    eng::Vector2 m_vSecondaryOrgPos, m_vTertiaryOrgPos;

    // Opens the box; INVALID leaves a button out. The answer goes to receiver (when given).
    void ShowMessage(const std::string& sHeader, const std::string& sMessage, MessageResult primary,
                     MessageResult secondary, MessageResult tertiary, Page* receiver, const std::string& sID);
    // Through the single instance; false when there is none.
    static bool Show(const std::string& sHeader, const std::string& sMessage, MessageResult primary,
                     MessageResult secondary, MessageResult tertiary, Page* receiver, const std::string& sID);
    void OnButtonClicked(eng::Button* button) override;
    void SetAwake() override { fw::Game::Current().Put(this); }
    // The device back key: the answer of the last button shown (the way out, by convention).
    void Back();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Answer(MessageResult result);
    void UpdateBox();
    void PlaceButtons();
    bool m_placesKnown = false;
};

} // namespace game
