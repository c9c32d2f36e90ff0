// A special block's results in the save record.
#pragma once

#include "progress/LevelSaveData.h"

#include <optional>
#include <string_view>
#include <vector>

namespace game
{

struct GroupSaveData
{
    std::vector<LevelSaveData> m_list;
    int m_id = -1;

    LevelSaveData* GetLevel(int id);
    const LevelSaveData* GetLevel(int id) const;
    bool operator==(const GroupSaveData&) const = default;
};

} // namespace game
