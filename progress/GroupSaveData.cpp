/*
 * Looks up a level's result by id, returning the first match or null. The pointer refers into
 * m_list, so adding or removing entries can invalidate it.
 */
#include "progress/GroupSaveData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace game
{

LevelSaveData* GroupSaveData::GetLevel(int id)
{
    auto it = std::find_if(m_list.begin(), m_list.end(), [id](const LevelSaveData& l) { return l.m_id == id; });
    return it == m_list.end() ? nullptr : &*it;
}

const LevelSaveData* GroupSaveData::GetLevel(int id) const { return const_cast<GroupSaveData*>(this)->GetLevel(id); }

} // namespace game
