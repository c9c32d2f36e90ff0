// Position, rotation and scale of an object, relative to its parent; parent and ordered children.
// The class is in platform/core/TransformClass.h; this header brings the object it sits on too.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/TransformClass.h"
