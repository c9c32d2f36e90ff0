/*
 * Hands every object a slot in one shared table when it is built, frees the slot when it dies, and
 * resolves a handle by comparing its generation with the slot's.
 */
#include "platform/core/Object.h"

#include <vector>

namespace eng
{

namespace
{
struct Slot
{
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The engine's object table: the one place that knows which objects are alive.
struct ObjectTable
{
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    int nextInstanceId = 1;
};

ObjectTable& Table()
{
    static ObjectTable table;
    return table;
}
} // namespace

Object::Object()
{
    ObjectTable& t = Table();
    m_instanceId = t.nextInstanceId++;
    if (!t.freeList.empty())
    {
        m_slot = t.freeList.back();
        t.freeList.pop_back();
    }
    else
    {
        m_slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    // Taken only after push_back, which may move the slots and leave an earlier reference
    // dangling.
    Slot& s = t.slots[m_slot];
    s.object = this;
    m_generation = s.generation;
}

Object::~Object()
{
    ObjectTable& t = Table();
    Slot& s = t.slots[m_slot];
    s.object = nullptr;
    // A handle to generation 1 stops matching once the slot reads 2. Wrap-around skips 0, which
    // Ref keeps for null.
    if (++s.generation == 0)
        s.generation = 1;
    t.freeList.push_back(m_slot);
}

Object* Object::Resolve(uint32_t index, uint32_t generation)
{
    ObjectTable& t = Table();
    if (index >= t.slots.size())
        return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.object : nullptr;
}

} // namespace eng
