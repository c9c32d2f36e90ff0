// The result of a cut on screen: the two share labels beside the pieces and the level caption,
// the piece rectangles and their fill frames that count up, the star bar and its star popups,
// the verdict popups and the star row. The level controller drives it through the steps of a
// level; it decides nothing itself.
//
// It sits on the level controller's object in the in-game scene; the scene builder fills the
// authored references (content/IngameScene.cpp, from content/ResultDisplay). A change to how
// a result looks or sounds belongs here, not in the flow.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace eng
{
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace eng

namespace game
{

class CuttableObject;
class FloatingText;
class FloatingTextPool;
class WowPopup;
class InfoLayer;
class PieceFillRect;
class ResultStarRow;
class StarBar;

class ResultPresentation : public eng::Component
{
  public:
    // The share labels and the level caption, by the information layer's builder.
    struct Labels
    {
        // Where the two share labels go (world), each shown while its label shows.
        eng::Transform* markers[2] = {};
        // Sets the text of a percentage label (0 or 1).
        std::function<void(int which, const std::string& text)> setText;
        // Sets the level caption by key (it follows a language switch); an empty key clears it.
        std::function<void(const std::string& key, const std::vector<std::string>& args)> setCaption;
    };
    void UseLabels(Labels labels);
    // The rest of the result on screen, by the result display's builder.
    struct Parts
    {
        InfoLayer* infoLayer = nullptr;
        StarBar* starBar = nullptr;
        ResultStarRow* starRow = nullptr;
        eng::GameObject* nopePopup = nullptr;
        eng::GameObject* goodJobPopup = nullptr;
        eng::GameObject* perfectPopup = nullptr;
        eng::SpriteRenderer* pieceRects[2] = {}; // a rectangle behind each piece
        PieceFillRect* pieceFills[2] = {};       // the fill frame counting up over each
        FloatingText* starPopups[3] = {};        // for 1, 2 and 3 stars
        // For the modes that score over the object: rising texts ("+n", "WOW") and the "WOW!"
        // badge of a perfect cut.
        FloatingTextPool* floatingTexts = nullptr;
        WowPopup* wowBadge = nullptr;
    };
    void Assemble(const Parts& parts);

    // The parts as they are now (0 or 1, stars 0 .. 2; null when missing).
    const eng::Transform* labelMarker(int which) const;
    const eng::SpriteRenderer* pieceRect(int which) const;
    const PieceFillRect* pieceFill(int which) const;
    const FloatingText* starPopup(int star) const;

    // What the labels read now: share 0, share 1, the caption ("" for another number).
    const std::string& label(int which) const;

    // Everything of the last result hidden, the star bar empty, the information layer forward.
    void Clear();
    // A new object is in place: the star bar shows the best share of a level already won
    // (`best` in percent, below 0 none), or starts empty.
    void ShowRecord(int stars, float best);
    // The star popups of the coming count-up start over (after any object is placed).
    void NewObject() { m_oldStar = 0; }
    // The shown share counts back at zero and the labels, rectangles and fill frames of the last
    // cut hidden, after an object is renewed in place.
    void ResetCount();
    void ShowStarBar(bool on);
    // The share labels go (the end-of-level card comes up over the lower part of the field,
    // where a label would show through under it).
    void HideLabels();
    void SetCaption(const std::string& key, const std::vector<std::string>& args = {});
    void SetLabel(int which, const std::string& text);

    // The count-up begins: labels at 0 %, a rectangle and a fill frame on each piece, the
    // smaller rectangle drawn above the larger.
    void StartCount(const CuttableObject& obj);
    // A piece's fill frame at `fill` of its size.
    void SetFill(int piece, float fill);
    // The smaller share has counted up to `fraction`: the star bar follows, and a star popup
    // shows over `object`'s middle as each marker is passed.
    void SetSmallerShare(float fraction, eng::Transform* object);

    // The rectangles follow the pieces as they glide apart.
    void FollowPieces(const CuttableObject& obj);
    // Labels and rectangles follow the pieces; once the verdict is in, the frames shrink with
    // the object as it moves away.
    void PlaceLabels(const CuttableObject& obj, bool verdictShown);
    // The verdict: the information layer steps back and the popup of the result shows with its
    // sound (a loss: stars == 0).
    void ShowVerdict(int stars, bool perfect);
    // A perfect cut of a scoring mode: the "WOW!" badge (or, without one, a rising "WOW") at
    // `where` (world).
    void ShowWow(eng::Vector3 where);
    // What a cut scored ("+2") rises from above `where` (world).
    void ShowGain(const std::string& text, eng::Vector3 where);
    // The star row fills with `stars`; returns how long that takes, in seconds.
    float ShowStars(int stars);

    // Where the two percentage labels go for pieces centred at c1, c2 with bounds sizes s1, s2:
    // each on the far side of its piece from the other one.
    static std::pair<eng::Vector3, eng::Vector3> LabelPlaces(eng::Vector3 c1, eng::Vector3 s1, eng::Vector3 c2,
                                                             eng::Vector3 s2);

  private:
    eng::Ref<eng::Transform> m_obj1PercentageIndicator, m_obj2PercentageIndicator;
    eng::Ref<eng::GameObject> m_nopePopup, m_goodJobPopup, m_perfectPopup;
    eng::Ref<eng::SpriteRenderer> m_pieceFrame1, m_pieceFrame2;
    eng::Ref<PieceFillRect> m_pieceFill1, m_pieceFill2;
    eng::Ref<InfoLayer> m_infoLayer;
    eng::Ref<StarBar> m_starBar;
    eng::Ref<ResultStarRow> m_starRow;
    eng::Ref<FloatingText> m_floatingText1, m_floatingText2, m_floatingText3;
    eng::Ref<FloatingTextPool> m_floatingTexts;
    eng::Ref<WowPopup> m_wowBadge;
    std::function<void(int which, const std::string& text)> m_setText;
    std::function<void(const std::string& key, const std::vector<std::string>& args)> m_setCaption;
    std::string m_labels[3];
    int m_oldStar = 0; // the last star popup shown during this count-up
};

} // namespace game
