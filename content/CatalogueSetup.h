// The level catalogue of the run: read once, kept across scenes, with the maker of its level
// objects installed.
#pragma once

#include <string>

namespace game
{

class LevelCatalogue;

// The catalogue, read on the first call. Null with the reason in `error` when it is broken.
LevelCatalogue* EnsureCatalogue(std::string& error);

} // namespace game
