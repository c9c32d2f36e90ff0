// A component: behaviour attached to a GameObject, with the engine's life steps (see
// platform/core/ComponentClass.h), together with the object it sits on and its transform.
#pragma once

#include "platform/core/ComponentClass.h"
#include "platform/core/GameObject.h"
