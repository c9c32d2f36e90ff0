/*
 * Keeps named callbacks and calls them afresh on each Build to form one JSON object.
 */
#include "platform/core/StateReport.h"

namespace eng
{

StateReport& StateReport::Get()
{
    static StateReport r;
    return r;
}

void StateReport::Set(const std::string& key, Provider provider)
{
    for (auto& [k, p] : m_providers)
        if (k == key)
        {
            p = std::move(provider);
            return;
        }
    m_providers.emplace_back(key, std::move(provider));
}

void StateReport::Remove(const std::string& key)
{
    std::erase_if(m_providers, [&](auto& kv) { return kv.first == key; });
}

nlohmann::json StateReport::Build() const
{
    nlohmann::json j = nlohmann::json::object();
    // Providers run in list order, but nlohmann::json sorts its keys, so the output is
    // alphabetical. An empty provider gives null.
    for (auto& [k, p] : m_providers)
        j[k] = p ? p() : nullptr;
    return j;
}

} // namespace eng
