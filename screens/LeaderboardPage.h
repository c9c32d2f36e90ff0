// The game's leaderboard page: the three boards (total stars, total crowns, best Fire score),
// each with the player's rank and best and the entries around the player (the board's top
// when the player has no score there yet). Signed out, each board shows the local best and
// whether it is waiting to be sent; the page offers to sign in. The games service opens it
// once the player is signed in ("LeaderboardButton" on the home page).
//
// Buttons: "BackButton" (back to the page below), "SignInButton", "SignOutButton".
#pragma once

#include "platform/core/Object.h"
#include "screens/Page.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <utility>

namespace eng
{
class GameObject;
class Text;
class UiImage;
struct LeaderboardView;
} // namespace eng

namespace game
{

class LeaderboardPage : public Page
{
  public:
    static constexpr int kBoards = 3;
    static constexpr int kRows = 5;

    // One line of a board: rank, name and score, and a highlight behind the player's own line.
    struct Row
    {
        eng::Ref<eng::GameObject> root;
        eng::Ref<eng::UiImage> highlight;
        eng::Ref<eng::Text> rank, name, score;
    };
    struct Board
    {
        std::string id;             // the leaderboard's identifier
        eng::Ref<eng::Text> best;   // "BEST 30"
        eng::Ref<eng::Text> status; // "RANK 3 OF 12", "Loading...", "Sign in to see the board"
        std::array<Row, kRows> rows;
    };

    // What content builds for the page to fill.
    struct Parts
    {
        std::array<Board, kBoards> boards;
        eng::Ref<eng::Text> accountText; // who is signed in, or that nobody is
        eng::Ref<eng::GameObject> signInButton, signOutButton;
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }

    void OnButtonClicked(eng::Button* button) override;
    // "BackButton", and the device back key: back to the page below.
    void Back();
    // Shows the sign-in state and the local bests at once, and asks the service for each board
    // when signed in; answers fill the boards as they arrive (answers to an older refresh are
    // dropped).
    void Refresh();
    // Fills one board from the service's answer.
    void ShowBoard(int index, bool ok, const eng::LeaderboardView& view, const std::string& error);

    // Boards still waiting for the service's answer (for tests and the state report).
    int Loading() const;

  protected:
    void OnLanguageChanged() override { Refresh(); }
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void ShowLocal(int index);
    void ShowOwnRow(int index); // signed out: the player's local best
    void ClearRows(int index);

    std::uint64_t m_refresh = 0;
    std::array<bool, kBoards> m_loading{};
    bool m_shownSignedIn = false, m_shownAuthenticating = false;

    Parts m_parts;
};

} // namespace game
