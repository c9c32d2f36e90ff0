// Holds the mesh that the object's MeshRenderer draws.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace eng
{

class MeshFilter : public Component
{
  public:
    MeshPtr mesh;
};

} // namespace eng
