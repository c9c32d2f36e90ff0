// Base of components that resolve their references to other components once, when content is
// built (the content builders call OnValidate after assembling an object).
#pragma once

#include "platform/core/Component.h"

namespace fw
{

class AuthoredComponent : public eng::Component
{
  public:
    // Returns true when it did its work.
    virtual bool OnValidate() { return false; }

  protected:
    // True until the first validation ran; one-shot validators clear it.
    bool m_validate = true;
};

} // namespace fw
