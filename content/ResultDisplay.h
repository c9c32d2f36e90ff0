// The cut result on screen, authored for the in-game scene: the star bar in the information
// layer, the result popups and the star row above it, the piece and fill rectangles behind the
// pieces, and the three star popups. The builder returns the components for the level
// controller.
#pragma once

#include <array>

namespace eng
{
class Canvas;
class GameObject;
class SpriteRenderer;
} // namespace eng

namespace game
{

class FloatingText;
class FloatingTextPool;
class WowPopup;

class ResultStarRow;
class StarBar;
class PieceFillRect;
class InfoLayer;

struct ResultDisplayOptions
{
    // The scene's information layer (caption and the like); a new one is made when null.
    eng::Canvas* infoLayer = nullptr;
    int infoSortingOrder = 10;   // for a layer made here
    int resultSortingOrder = 20; // popups and star row: above the information layer
    float barFromTop = 400;      // the star bar's centre below the top edge, canvas units
    float popupY = 520;          // the result popups' centre above the middle, canvas units
    float starRowY = 300;        // the star row's centre above the middle, canvas units
};

struct ResultDisplay
{
    InfoLayer* infoLayer = nullptr;
    eng::Canvas* resultCanvas = nullptr;
    StarBar* starBar = nullptr;
    ResultStarRow* starRow = nullptr;
    eng::GameObject* perfectPopup = nullptr;
    eng::GameObject* goodJobPopup = nullptr;
    eng::GameObject* nopePopup = nullptr;
    eng::SpriteRenderer* rectRenderer01 = nullptr;
    eng::SpriteRenderer* rectRenderer02 = nullptr;
    PieceFillRect* fillRect01 = nullptr;
    PieceFillRect* fillRect02 = nullptr;
    std::array<FloatingText*, 3> floatingTexts{}; // for 1, 2 and 3 stars
    FloatingTextPool* floatingTextPool = nullptr; // "+n", "WOW": texts rising from the object
    WowPopup* wowBadge = nullptr;                 // "WOW!" over a perfect cut, shrinking away
};

// Builds everything in the active scene. Popups, star row, rectangles and star popups start
// hidden; the star bar starts shown.
ResultDisplay BuildResultDisplay(const ResultDisplayOptions& desc = {});

} // namespace game
