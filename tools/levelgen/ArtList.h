// The art choice list (tools/art/levels.txt): which picture becomes which level object, grouped
// into the normal blocks, the special blocks and the Fire-mode pool with its difficulty bands.
//
//   # comment
//   block GROCERIES          a normal block of kLevelsPerBlock levels, ids in order of appearance
//   apple red_apple          <object name> <emoji name>
//   special 0 SWEET TREATS   a special block with its id and title
//   fire                     the Fire-mode pool
//   0 ball soccer_ball       <band> <object name> <emoji name>
#pragma once

#include "progress/LevelId.h"
#include "tools/levelgen/LevelObjectFile.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace levelgen
{

using game::kLevelsPerBlock;

struct ArtEntry
{
    std::string name;  // object name: file stem of its data and texture
    std::string emoji; // picture name, '_' for '-' of the source file name
    int band = -1;     // Fire-mode difficulty band, -1 outside the pool
};

struct ArtBlock
{
    int id = 0;
    std::string title;
    std::vector<ArtEntry> levels;
};

struct ArtList
{
    std::vector<ArtBlock> blocks;
    std::vector<ArtBlock> specials;
    std::vector<ArtEntry> fire;

    std::vector<ArtEntry> All() const
    {
        std::vector<ArtEntry> all;
        for (const auto& b : blocks)
            all.insert(all.end(), b.levels.begin(), b.levels.end());
        for (const auto& b : specials)
            all.insert(all.end(), b.levels.begin(), b.levels.end());
        all.insert(all.end(), fire.begin(), fire.end());
        return all;
    }
};

// Parses the list. On failure returns false and `error` names the line and the problem.
inline bool ParseArtList(const std::string& text, ArtList& out, std::string& error)
{
    ArtList list;
    enum class Section
    {
        None,
        Block,
        Special,
        Fire
    } section = Section::None;
    std::set<std::string> names, emoji;
    std::set<int> specialIds;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what)
    {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    auto checkBlocks = [&]()
    {
        for (const auto& b : list.blocks)
            if (static_cast<int>(b.levels.size()) != kLevelsPerBlock)
            {
                error = "block " + std::to_string(b.id) + " '" + b.title + "' has " + std::to_string(b.levels.size()) +
                        " levels; a block holds " + std::to_string(kLevelsPerBlock);
                return false;
            }
        for (const auto& b : list.specials)
            if (b.levels.empty())
            {
                error = "special block '" + b.title + "' has no levels";
                return false;
            }
        return true;
    };
    while (std::getline(in, line))
    {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first))
            continue;
        std::string rest;
        std::getline(words >> std::ws, rest);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
            rest.pop_back();

        if (first == "block")
        {
            if (rest.empty())
                return fail("a block needs a title");
            list.blocks.push_back({static_cast<int>(list.blocks.size()), rest, {}});
            section = Section::Block;
            continue;
        }
        if (first == "special")
        {
            std::istringstream r(rest);
            int id = -1;
            std::string title;
            if (!(r >> id) || id < 0)
                return fail("a special block needs an id (0 or more) and a title");
            std::getline(r >> std::ws, title);
            if (title.empty())
                return fail("a special block needs a title");
            if (!specialIds.insert(id).second)
                return fail("special block id " + std::to_string(id) + " is used twice");
            list.specials.push_back({id, title, {}});
            section = Section::Special;
            continue;
        }
        if (first == "fire")
        {
            if (!rest.empty())
                return fail("'fire' takes nothing after it");
            section = Section::Fire;
            continue;
        }

        ArtEntry e;
        std::istringstream r(line);
        if (section == Section::Fire)
        {
            std::string band;
            r >> band;
            try
            {
                size_t used = 0;
                e.band = std::stoi(band, &used);
                if (used != band.size() || e.band < 0)
                    throw std::invalid_argument(band);
            }
            catch (const std::exception&)
            {
                return fail("a Fire-mode entry starts with its band (0 or more), not '" + band + "'");
            }
        }
        else if (section == Section::None)
            return fail("'" + first + "' comes before any 'block', 'special' or 'fire' line");
        std::string extra;
        if (!(r >> e.name >> e.emoji) || (r >> extra))
            return fail(section == Section::Fire ? "expected: <band> <object name> <emoji name>"
                                                 : "expected: <object name> <emoji name>");
        if (!IsPlainName(e.name) || !IsPlainName(e.emoji))
            return fail("names are lower-case letters, digits and '_'");
        if (!names.insert(e.name).second)
            return fail("object name '" + e.name + "' is used twice");
        if (!emoji.insert(e.emoji).second)
            return fail("emoji '" + e.emoji + "' is used twice");
        if (section == Section::Block)
            list.blocks.back().levels.push_back(e);
        else if (section == Section::Special)
            list.specials.back().levels.push_back(e);
        else
            list.fire.push_back(e);
    }
    if (!checkBlocks())
        return false;
    out = std::move(list);
    return true;
}

} // namespace levelgen
