// Base of every engine object, and Ref<T>: a handle that reads as null once its target is gone.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace eng
{

class Object
{
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the whole run; never reused.
    int GetInstanceID() const { return m_instanceId; }
    const std::string& name() const { return m_name; }
    virtual void SetName(std::string n) { m_name = std::move(n); }

    uint32_t HandleIndex() const { return m_slot; }
    uint32_t HandleGeneration() const { return m_generation; }

    // Looks up a live object by handle; null when it was destroyed or the slot was reused.
    static Object* Resolve(uint32_t index, uint32_t generation);

  private:
    std::string m_name;
    int m_instanceId;
    uint32_t m_slot;
    uint32_t m_generation;
};

// A safe reference: slot index + generation. Never dangles; Get() is null after destruction.
template <class T> class Ref
{
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p)
    {
        if (p)
        {
            m_index = p->HandleIndex();
            m_generation = p->HandleGeneration();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const { return m_generation ? static_cast<T*>(Object::Resolve(m_index, m_generation)) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return m_index == o.m_index && m_generation == o.m_generation; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { m_generation = 0; }

  private:
    uint32_t m_index = 0;
    uint32_t m_generation = 0; // 0 means "never pointed at anything"
};

} // namespace eng
