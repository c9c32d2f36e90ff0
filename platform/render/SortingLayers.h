// The sorting layers, in drawing order (first drawn first). "Default" is always one of them.
#pragma once

#include <string>
#include <vector>

namespace eng
{

class SortingLayers
{
  public:
    // Replaces the list; "Default" is put first when it is missing. Duplicates are dropped.
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& Names();
    // Index of the layer in the drawing order, or -1 for an unknown name.
    static int IdOf(const std::string& name);
    static int DefaultId() { return IdOf("Default"); }
    // The name of a layer id, "Default" for an unknown id.
    static const std::string& NameOf(int id);
};

} // namespace eng
