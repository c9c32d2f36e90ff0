// One line of tag text: its name (m_name) and its arguments in line order, with readers that
// turn an argument into a value. Argument indices count from 0, after the name. Every reader
// returns false when the argument is missing or does not hold a value of its kind, and leaves
// its output at the reader's default then. Numbers always use the dot as decimal separator,
// whatever the machine's locale.
#pragma once

#include "framework/TagNode.h"

#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fw
{

// A rotation as four numbers (x, y, z, w), as tag text writes it.
struct Quaternion
{
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quaternion&) const = default;
};

class TagLine final : public TagNode
{
  public:
    TagLine() : TagNode(TagNodeType::TYPE_TAGLINE) {}

    std::vector<std::string> m_tags; // the arguments

    int ArgCount() const { return static_cast<int>(m_tags.size()); }
    // The argument as written (quotes already taken off by the tokenizer); "" when missing.
    const std::string& GetOrgArg(int argc) const;

    // "" for an empty argument; one of two or more characters wrapped in double quotes loses them.
    bool GetArgString(int argc, std::string& s) const;
    // Decimal numbers with an optional sign; white space around them is allowed. 0 by default.
    bool GetArgInt(int argc, int32_t& n) const;
    bool GetArgDword(int argc, uint32_t& n) const;
    bool GetArgInt64(int argc, int64_t& n) const;
    bool GetArgFloat(int argc, float& f) const;
    // TRUE / YES (any case) or a first character 1 or Y is true; FALSE / NO or 0 / N is false.
    bool GetArgBool(int argc, bool& b) const;
    // Bracketed groups: "(1, 2, 3)" or "[1 2 3]". Defaults: zero vectors, white, (0, 0, 0, 1).
    bool GetArgVector2(int argc, eng::Vector2& v) const;
    bool GetArgVector3(int argc, eng::Vector3& v) const;
    // Unless forceFloat, a colour with any component above 1 is read as 0 .. 255.
    bool GetArgColor(int argc, eng::Color& c, bool forceFloat = false) const;
    // With normalized the four components are scaled to length 1.
    bool GetArgQuaternion(int argc, Quaternion& q, bool normalized = false) const;

  private:
    const std::string* Arg(int argc) const;
};

} // namespace fw
