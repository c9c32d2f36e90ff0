// The automation `state` line: each part of the game adds the fields it knows about.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace eng
{

class StateReport
{
  public:
    using Provider = std::function<nlohmann::json()>;

    static StateReport& Get();
    // Adds or replaces the field `key`; providers run in the order they were first added.
    void Set(const std::string& key, Provider provider);
    void Remove(const std::string& key);
    nlohmann::json Build() const;
    std::string Line() const { return Build().dump(); }

  private:
    std::vector<std::pair<std::string, Provider>> m_providers;
};

} // namespace eng
