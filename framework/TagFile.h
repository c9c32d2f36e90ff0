// A parsed tag text. The text is a header line (the root section's name, and optionally an
// attribute), a line beginning with "{", lines and nested sections, and a closing "}". A
// nested section is a header line followed, after blank lines if any, by its own "{" line.
// "//" or "#" outside double quotes starts a comment. A missing "}" at the very end is accepted;
// text after "{" or "}" on the same line is ignored.
//
//   Menu
//   {
//       MB_YES "Yes"      // a line named MB_YES with one argument, Yes
//       Apps
//       {
//           Game "Name" (1, 2) [255 0 0 255]
//       }
//   }
#pragma once

#include "framework/TagDir.h"

#include <optional>
#include <string>
#include <string_view>

namespace fw
{

// Why a text did not parse: where (the source name and its 1-based line) and what.
struct TagError
{
    std::string source;
    int line = 0;
    std::string message;

    // "Text/Eng/Menu:3: a section needs a { line after its header"
    std::string ToString() const;
};

class TagFile
{
  public:
    TagFile();

    TagDir m_root;
    std::string m_name;

    // Each load first empties the root, then parses the whole text into it. The result is the
    // error when the text is malformed (the root then holds what was read before it) and empty
    // when it parsed: callers go on only when nothing came back, `if (!file.LoadFromData(t))`.
    // `source` names the text in the error.
    [[nodiscard]] std::optional<TagError> LoadFromData(std::string_view data, std::string_view source = "text");
    // Reads a text resource below the assets folder: "Text/Eng/Menu" is assets/Text/Eng/Menu.txt.
    // A missing or unreadable file is an error at line 0.
    [[nodiscard]] std::optional<TagError> ResourceLoad(std::string_view fileName);

    // The file that holds a text resource.
    static std::string ResourcePath(std::string_view fileName);

    const TagDir* GetDir(std::string_view path, std::optional<std::string_view> attr = std::nullopt) const
    {
        return m_root.GetDir(path, attr);
    }
};

} // namespace fw
