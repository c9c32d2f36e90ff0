// The one template of every level object: builds it from its level data.
#pragma once

#include "content/LevelData.h"
#include "progress/LevelTemplate.h"

#include <optional>

namespace eng
{
class Texture;
}

namespace game
{

struct LevelObjectDesc
{
    int id = 0;
    bool special = false;
    int blockIDOverride = -1;
    int endlessDiff = -1; // band in the endless mode, -1 for none
};

// Builds the object tree under `parent`, inactive: the caller activates it.
//   Level_<name>         CuttableObject, its motions (ObjectBehaviourRandom when some are alternatives),
//                        PerfectPoints (when the perfect-cut points are known)
//     GraphicObj         SpriteRenderer, Rigidbody2D (kinematic), PolygonCollider2D
//     Point01, Point02   the perfect-cut points (when known); they outlive the cut
//     Line1, Line2       the pieces' outlines after a cut
eng::GameObject* BuildLevelObject(const LevelData& data, const LevelObjectDesc& desc, eng::Transform* parent);

// Where a picture shows: the rectangle of it, centred in it, that holds every pixel that is not
// wholly transparent, and a convex outline within that rectangle around those pixels, each with
// a little to spare for the filtered edge. Drawing only that shows the same picture. Nothing
// when the picture is empty or its pixels cannot be read.
std::optional<VisibleShape> VisibleShapeOf(const eng::Texture& texture);

// A template that loads the level data on first use and builds from it.
LevelTemplatePtr MakeLevelTemplate(const std::string& objectName, const LevelObjectDesc& desc);

} // namespace game
