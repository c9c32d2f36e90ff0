// A section of tag text: a name, an optional attribute (the second word of its header), and its
// lines and sub-sections in file order. The section owns everything below it.
#pragma once

#include "framework/TagNode.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw
{

class TagLine;

class TagDir final : public TagNode
{
  public:
    TagDir() : TagNode(TagNodeType::TYPE_TAGDIR) {}

    std::optional<std::string> m_attribute;
    std::vector<TagLine*> m_lines;                 // lines, in file order
    std::vector<TagDir*> m_dirs;                   // sub-sections, in file order
    std::vector<std::unique_ptr<TagNode>> m_nodes; // both together, in file order (owning)

    // The sub-section at a path of names ("Apps/Game", "\" also separates), each name compared
    // ignoring letter case. With attr, the last one must also carry that attribute (ignoring
    // case); the search then goes on among the later sections of that name. An empty path is
    // this section (when its attribute matches). Null when nothing matches.
    const TagDir* GetDir(std::string_view path, std::optional<std::string_view> attr = std::nullopt) const;
    // The first line with exactly this name, or null.
    const TagLine* GetTag(std::string_view name) const;

    // Empties the section: no lines, no sub-sections, no attribute.
    void Clear();
    TagLine& AddLine();
};

} // namespace fw
