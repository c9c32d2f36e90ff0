// A list of callbacks a control invokes (a button's onClick, a toggle's onValueChanged).
// Listeners may be added or removed while it is being invoked; changes count from the next call.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng
{

template <class... Args> class UiEvent
{
  public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener f)
    {
        m_list.push_back({++m_nextId, std::move(f)});
        return m_nextId;
    }
    bool RemoveListener(int id)
    {
        for (auto it = m_list.begin(); it != m_list.end(); ++it)
            if (it->first == id)
            {
                m_list.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { m_list.clear(); }
    size_t listenerCount() const { return m_list.size(); }

    void Invoke(Args... args) const
    {
        const auto copy = m_list;
        for (const auto& [id, f] : copy)
            if (f)
                f(args...);
    }

  private:
    std::vector<std::pair<int, Listener>> m_list;
    int m_nextId = 0;
};

} // namespace eng
