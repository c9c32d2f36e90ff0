// One level's result in the save record.
#pragma once

#include <optional>
#include <string_view>

namespace game
{

struct LevelSaveData
{
    int m_id = -1;
    int m_star = 0; // 0 open, 1 ... 3 won; 3 is a crown
    float m_percentage = 0;
    bool m_new = false; // a special level just opened; kept in memory only

    bool operator==(const LevelSaveData&) const = default;
};

} // namespace game
