// The tag text format: a tree of named sections holding lines, each line a name followed by
// arguments. TagNode is what sections and lines share: a kind, a name and the section that
// holds it.
#pragma once

#include <string>

namespace fw
{

class TagDir;

enum class TagNodeType
{
    TYPE_TAGLINE = 0,
    TYPE_TAGDIR = 1,
};

class TagNode
{
  public:
    virtual ~TagNode() = default;
    TagNode(const TagNode&) = delete;
    TagNode& operator=(const TagNode&) = delete;

    TagNodeType m_type;
    std::string m_name;
    TagDir* m_parent = nullptr; // null for the root

  protected:
    explicit TagNode(TagNodeType type) : m_type(type) {}
};

} // namespace fw
