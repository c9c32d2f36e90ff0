// The order of the world pass: which renderers are drawn, and in what order.
//
// Every enabled renderer on an active object of the loaded scenes, sorted by sorting layer,
// then sorting order, then depth (larger z, farther from the camera, first), then hierarchy
// order (scene load order, then depth-first child order). With a camera, renderers whose
// bounds lie outside its view are left out.
#pragma once

#include <vector>

namespace eng
{

class Camera;
class Renderer;

std::vector<Renderer*> CollectRenderers(const Camera* cullCamera = nullptr);

} // namespace eng
