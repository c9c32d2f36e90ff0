#include "framework/TagFile.h"

#include "framework/TagLine.h"
#include "framework/TagSyntax.h"

#include "platform/io/FileSystem.h"

#include <memory>

namespace fw
{

namespace
{

// Sections nested deeper than this are refused, so a hostile text cannot exhaust the stack.
constexpr int kMaxDepth = 200;

bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// A place in the text and the 1-based line it is on.
struct Cursor
{
    size_t pos = 0;
    int line = 1;
};

class Parser
{
  public:
    Parser(std::string_view text, std::string_view source) : m_text(text), m_source(source) {}

    std::optional<TagError> Section(TagDir& dir, Cursor& c, int depth)
    {
        if (depth > kMaxDepth)
            return Error(c.line, "sections are nested too deeply");
        // Header.
        const int headerLine = c.line;
        if (Exhausted(c))
            return Error(headerLine, "the text is empty; it must begin with a section name");
        const std::string_view raw = TakeLine(c);
        if (raw.empty())
            return Error(headerLine, "a section name must come first, not a blank line");
        const std::vector<std::string> header = tag::Tokenize(tag::CleanLine(raw));
        if (header.empty() || header.size() > 2 || !tag::IsValidName(header[0]))
            return Error(headerLine, "a section header is a name (letters, digits, - and _) and at most one "
                                     "attribute");
        dir.m_name = header[0];
        if (header.size() == 2)
            dir.m_attribute = header[1];

        // Its opening brace, after blank lines if any.
        while (true)
        {
            if (Exhausted(c))
                return Error(c.line, "section \"" + dir.m_name + "\" has no { line");
            const int at = c.line;
            const std::string_view cleaned = tag::CleanLine(TakeLine(c));
            if (cleaned.empty())
                continue;
            if (cleaned[0] != '{')
                return Error(at, "section \"" + dir.m_name + "\" needs a { line after its header");
            break;
        }

        // Body, up to the closing brace or the end of the text.
        while (!Exhausted(c))
        {
            const Cursor lineStart = c;
            const std::string_view cleaned = tag::CleanLine(TakeLine(c));
            if (cleaned.empty())
                continue;
            if (cleaned[0] == '}')
                return std::nullopt;
            std::vector<std::string> tokens = tag::Tokenize(cleaned);
            if (tag::IsValidName(tokens[0]) && BraceFollows(c))
            {
                c = lineStart;
                auto sub = std::make_unique<TagDir>();
                sub->m_parent = &dir;
                if (auto err = Section(*sub, c, depth + 1))
                    return err;
                dir.m_dirs.push_back(sub.get());
                dir.m_nodes.push_back(std::move(sub));
                continue;
            }
            TagLine& line = dir.AddLine();
            line.m_name = std::move(tokens[0]);
            line.m_tags.assign(std::make_move_iterator(tokens.begin() + 1), std::make_move_iterator(tokens.end()));
        }
        return std::nullopt;
    }

  private:
    bool Exhausted(const Cursor& c) const { return c.pos >= m_text.size(); }

    // The line at the cursor without its ending; the cursor moves past the ending and any line
    // breaks after it (blank lines vanish, a NUL ends a line like a line feed).
    std::string_view TakeLine(Cursor& c) const
    {
        const size_t start = c.pos;
        size_t end = start;
        while (end < m_text.size() && !IsLineEnd(m_text[end]))
            ++end;
        size_t i = end;
        while (i < m_text.size() && IsLineEnd(m_text[i]))
        {
            // "\r\n" is one line break; a lone "\r", a "\n" or a NUL is one each.
            if (!(m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n'))
                ++c.line;
            ++i;
        }
        c.pos = i;
        return m_text.substr(start, end - start);
    }

    bool BraceFollows(const Cursor& c) const
    {
        for (size_t i = c.pos; i < m_text.size(); ++i)
            if (!tag::IsWhite(m_text[i]))
                return m_text[i] == '{';
        return false;
    }

    TagError Error(int line, std::string message) const { return TagError{std::string(m_source), line, message}; }

    std::string_view m_text;
    std::string_view m_source;
};

} // namespace

std::string TagError::ToString() const { return source + ":" + std::to_string(line) + ": " + message; }

TagFile::TagFile() { m_root.m_name = "TagFile"; }

std::optional<TagError> TagFile::LoadFromData(std::string_view data, std::string_view source)
{
    m_root.Clear();
    m_root.m_parent = nullptr;
    m_root.m_name = "TagFile";
    Parser parser(data, source);
    Cursor c;
    return parser.Section(m_root, c, 0);
}

std::string TagFile::ResourcePath(std::string_view fileName) { return eng::AssetPath(std::string(fileName) + ".txt"); }

std::optional<TagError> TagFile::ResourceLoad(std::string_view fileName)
{
    m_root.Clear();
    m_root.m_parent = nullptr;
    m_root.m_name = "TagFile";
    const std::string path = ResourcePath(fileName);
    std::string text;
    if (eng::IoResult r = eng::ReadText(path, text); !r)
        return TagError{path, 0, r.error.empty() ? "cannot read the file" : r.error};
    return LoadFromData(text, path);
}

} // namespace fw
