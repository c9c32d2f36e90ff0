// The two tabs of the level list.
#pragma once

namespace game
{

enum class LevelListTab
{
    Classic = 0, // the normal blocks
    Special = 1, // the special blocks
};

} // namespace game
