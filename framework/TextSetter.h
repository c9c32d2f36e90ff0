// Sets the text and colour of whichever text widget its object carries, so game code need not
// know which kind a designer used: a plain text (rich markup off) or a rich one (markup on).
// Both are found once, on validation. Reading prefers the plain widget, then the rich one;
// writing goes to the plain one if there is one, else to the rich one, else nowhere.
#pragma once

#include "framework/AuthoredComponent.h"

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>

namespace fw
{

class TextSetter final : public AuthoredComponent
{
  public:
    bool OnValidate() override;

    // None when the object has no text widget.
    std::optional<std::string> text() const;
    void SetText(std::string t);
    // White when the object has no text widget.
    eng::Color GetColor() const;
    void SetColor(eng::Color c);

  private:
    eng::Text* Target() const;

    eng::Ref<eng::Text> m_plainText; // plain text widget on this object, or none
    eng::Ref<eng::Text> m_richText;  // rich text widget on this object, or none
};

} // namespace fw
