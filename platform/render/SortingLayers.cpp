// The sorting layer registry.
#include "platform/render/SortingLayers.h"

#include <algorithm>

namespace eng
{

namespace
{
// Holds one list for the whole process, in drawing order, with a layer's id being its index.
// Replacing the list can therefore change what a stored id means, while a stored name still finds
// its layer.
std::vector<std::string>& List()
{
    static std::vector<std::string> names{"Default"};
    return names;
}
} // namespace

void SortingLayers::Set(std::vector<std::string> names)
{
    std::vector<std::string> unique;
    // The first occurrence keeps its place: {A, B, A} becomes {A, B}.
    for (auto& n : names)
        if (std::find(unique.begin(), unique.end(), n) == unique.end())
            unique.push_back(std::move(n));
    if (std::find(unique.begin(), unique.end(), "Default") == unique.end())
        unique.insert(unique.begin(), "Default");
    List() = std::move(unique);
}

const std::vector<std::string>& SortingLayers::Names() { return List(); }

int SortingLayers::IdOf(const std::string& name)
{
    auto& l = List();
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

// The reference points into the list, so it must not be kept across a call to Set.
const std::string& SortingLayers::NameOf(int id)
{
    auto& l = List();
    if (id >= 0 && id < static_cast<int>(l.size()))
        return l[static_cast<size_t>(id)];
    return l[static_cast<size_t>(DefaultId())];
}

} // namespace eng
