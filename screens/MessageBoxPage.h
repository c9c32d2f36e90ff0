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
#include <utility>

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
    static MessageBoxPage* Find() { return fw::Game::FindCurrent<MessageBoxPage>(); }

    // What content builds for the page to fill.
    struct Parts
    {
        eng::Ref<eng::RectTransform> primaryButton, secondaryButton, tertiaryButton;
        eng::Ref<eng::Text> titleText, messageText, secondaryText, tertiaryText;
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }
    // The title and message on show.
    const std::string& Header() const { return m_header; }
    const std::string& Message() const { return m_message; }
    // Where the second and third buttons stand when both are shown.
    eng::Vector2 SecondaryButtonPlace() const { return m_secondaryOriginalPos; }
    eng::Vector2 TertiaryButtonPlace() const { return m_tertiaryOriginalPos; }

    // Opens the box; INVALID leaves a button out. The answer goes to receiver (when given).
    void ShowMessage(const std::string& header, const std::string& message, MessageResult primary,
                     MessageResult secondary, MessageResult tertiary, Page* receiver, const std::string& id);
    // Through the running game's page; false when there is none.
    static bool Show(const std::string& header, const std::string& message, MessageResult primary,
                     MessageResult secondary, MessageResult tertiary, Page* receiver, const std::string& id);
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

    Parts m_parts;
    eng::Ref<Page> m_receiver;
    std::string m_receiverId;
    MessageResult m_primary = MessageResult::OK;
    MessageResult m_secondary = MessageResult::INVALID;
    MessageResult m_tertiary = MessageResult::INVALID;
    std::string m_header, m_message;
    eng::Vector2 m_secondaryOriginalPos, m_tertiaryOriginalPos;
};

} // namespace game
