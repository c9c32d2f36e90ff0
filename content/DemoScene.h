// A small scene that shows every engine facility at once: textured sprites, a textured mesh, a
// line, a text and a button. Used by the headless demo and the frame benchmark.
#pragma once

namespace eng
{
class Scene;
}

namespace game
{

void BuildDemoScene(eng::Scene& scene);
// The same with `sprites` moving sprites (the frame benchmark uses about 200).
void BuildDemoSceneWith(int sprites);

} // namespace game
