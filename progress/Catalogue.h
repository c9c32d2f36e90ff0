// The level catalogue as authored data (assets/levels/catalogue.json): normal levels, the
// Fire-mode pool, block conditions, the Fire-mode condition and the special blocks. Reading it
// checks everything the unlock rules rely on, so a broken file is an error text at start-up.
#pragma once

#include "progress/ChallengeGroup.h"
#include "progress/LevelBlockUnlock.h"
#include "progress/LevelEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace game
{

struct Catalogue
{
    static constexpr const char* ASSET = "levels/catalogue.json";

    std::vector<LevelEntry> levels;
    std::vector<LevelEntry> fireMode;
    std::vector<LevelBlockUnlock> blockConditions;
    LevelBlockUnlock fireModeCondition;
    std::vector<ChallengeGroup> specials;
};

// Parses and checks a catalogue. Returns an error text naming the place and the problem, or
// an empty text when the catalogue is sound (then `out` holds it; otherwise it is untouched).
std::string ReadCatalogue(std::string_view json, Catalogue& out);
// The same for a file; the error names the file.
std::string LoadCatalogueFile(const std::string& path, Catalogue& out);

} // namespace game
