/*
 * Finds sections and lines in a parsed tag tree, and adds or drops its nodes. GetDir walks down
 * m_dirs one path part at a time, while GetTag scans m_lines; both take the first match in list
 * order. m_nodes owns what those two lists point to, so the three must change together.
 */
#include "framework/TagDir.h"

#include "framework/TagLine.h"

namespace fw
{

namespace
{

bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool AttributeMatches(const TagDir& d, std::optional<std::string_view> attr)
{
    return !attr || (d.m_attribute && SameNoCase(*d.m_attribute, *attr));
}

} // namespace

const TagDir* TagDir::GetDir(std::string_view path, std::optional<std::string_view> attr) const
{
    if (const size_t nul = path.find('\0'); nul != std::string_view::npos)
        path = path.substr(0, nul);
    if (path.empty())
        return AttributeMatches(*this, attr) ? this : nullptr;

    const TagDir* current = this;
    size_t start = 0;
    while (true)
    {
        const size_t cut = path.find_first_of("/\\", start);
        const bool last = cut == std::string_view::npos;
        const std::string_view part = path.substr(start, last ? std::string_view::npos : cut - start);
        const TagDir* next = nullptr;
        // Before the last part, the first section of that name is taken and later namesakes are
        // not tried: with two Apps sections, "Apps/Game" looks for Game just in the first.
        for (const TagDir* d : current->m_dirs)
            if (SameNoCase(d->m_name, part) && (!last || AttributeMatches(*d, attr)))
            {
                next = d;
                break;
            }
        if (!next)
            return nullptr;
        if (last)
            return next;
        current = next;
        start = cut + 1;
    }
}

const TagLine* TagDir::GetTag(std::string_view name) const
{
    for (const TagLine* l : m_lines)
        if (l->m_name == name)
            return l;
    return nullptr;
}

void TagDir::Clear()
{
    m_attribute.reset();
    m_lines.clear();
    m_dirs.clear();
    // Destroys the nodes, so pointers got earlier from GetDir, GetTag or AddLine dangle; the
    // section's own name and parent stay.
    m_nodes.clear();
}

TagLine& TagDir::AddLine()
{
    auto line = std::make_unique<TagLine>();
    TagLine* raw = line.get();
    raw->m_parent = this;
    m_nodes.push_back(std::move(line));
    m_lines.push_back(raw);
    return *raw;
}

} // namespace fw
