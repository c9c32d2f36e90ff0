/*
 * Fills three boards from two sources: the progress store's local bests at once, and the games
 * service's answers as they come. Refresh is the centre: enabling the page, a language switch,
 * signing out and a sign-in change seen by Update all lead to it. It resets every board, then
 * either shows the player's own row or asks the service, whose callback hands the answer to
 * ShowBoard. A board's index ties together its parts, its loading flag, its default identifier and
 * its LeaderboardId, so the order of the boards must match in all of them.
 */
#include "screens/LeaderboardPage.h"

#include "framework/LocalizedText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/online/LeaderboardBook.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progress/ProgressStore.h"
#include "screens/PageHandler.h"
#include "services/GamesService.h"

namespace game
{

namespace
{
// A name or a number, shown as it is.
void SetText(const eng::Ref<eng::Text>& t, const std::string& s) { fw::SetVerbatim(t.Get(), s); }
// A text by key in the player's language.
void SetTextOf(const eng::Ref<eng::Text>& t, const char* key, std::vector<std::string> args = {})
{
    fw::SetLocalized(t.Get(), key, std::move(args));
}

// Names come from outside the game: shown as written, never as markup.
void SetPlainText(const eng::Ref<eng::Text>& t, const std::string& s)
{
    if (eng::Text* text = t.Get())
        text->SetPlainText(s);
}

void SetActive(const eng::Ref<eng::GameObject>& go, bool on)
{
    if (eng::GameObject* g = go.Get())
        g->SetActive(on);
}

// A best score as the boards show it; the Fire board has none until Fire mode is open.
std::string Score(std::int64_t s) { return s < 0 ? "-" : std::to_string(s); }
} // namespace

void LeaderboardPage::Awake()
{
    // Only empty identifiers are filled in, so one set through SetParts before this point is kept.
    for (int i = 0; i < kBoards; ++i)
        if (m_parts.boards[static_cast<size_t>(i)].id.empty())
            m_parts.boards[static_cast<size_t>(i)].id = ProgressStore::LEADERBOARD_IDS[static_cast<size_t>(i)];
    Page::Awake();
    // The opener holds no pointer to this page; it looks the page handler up when it is called and
    // does nothing if there is none.
    GamesService::Get().SetLeaderboardOpener(
        []
        {
            if (PageHandler* h = PageHandler::Find())
                h->GotoMenu<LeaderboardPage>();
        });
}

void LeaderboardPage::OnDestroy()
{
    GamesService::Get().SetLeaderboardOpener(nullptr);
    Page::OnDestroy();
}

void LeaderboardPage::OnEnable() { Refresh(); }

void LeaderboardPage::Update()
{
    Page::Update();
    const GamesService& g = GamesService::Get();
    // Refresh stores both flags as it starts, so one change of state causes one refresh and not
    // one per frame.
    if (g.Authenticated() != m_shownSignedIn || g.Authenticating() != m_shownAuthenticating)
        Refresh(); // signed in or out meanwhile
}

void LeaderboardPage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button)
        return;
    const std::string& name = button->gameObject()->name();
    GamesService& g = GamesService::Get();
    if (name == "BackButton")
        Back();
    else if (name == "SignInButton")
        g.Authenticate(false);
    else if (name == "SignOutButton")
    {
        g.SignOut();
        Refresh();
    }
}

void LeaderboardPage::Back()
{
    if (PageHandler* h = PageHandler::Find())
        h->PopMenu();
}

int LeaderboardPage::Loading() const
{
    int n = 0;
    for (bool l : m_loading)
        n += l ? 1 : 0;
    return n;
}

void LeaderboardPage::ClearRows(int index)
{
    for (Row& r : m_parts.boards[static_cast<size_t>(index)].rows)
        SetActive(r.root, false);
}

void LeaderboardPage::ShowLocal(int index)
{
    const Board& b = m_parts.boards[static_cast<size_t>(index)];
    const ProgressStore* store = ProgressStore::Find();
    const int best = store ? store->LocalBest(static_cast<LeaderboardId>(index)) : 0;
    // Without a store the best reads "0", while a negative best reads "-".
    SetTextOf(b.best, "BOARD_BEST", {Score(best)});
}

// Uses the first row, so ClearRows has to run before this, or rows of an earlier answer would stay
// below it. The highlight is switched on explicitly because ShowBoard may have left it off for
// another player.
void LeaderboardPage::ShowOwnRow(int index)
{
    const ProgressStore* store = ProgressStore::Find();
    Row& row = m_parts.boards[static_cast<size_t>(index)].rows[0];
    SetActive(row.root, true);
    SetText(row.rank, "-");
    SetPlainText(row.name, GamesService::Get().client().PlayerName());
    SetText(row.score, Score(store ? store->LocalBest(static_cast<LeaderboardId>(index)) : 0));
    if (eng::UiImage* h = row.highlight.Get())
        h->SetEnabled(true);
}

void LeaderboardPage::Refresh()
{
    GamesService& g = GamesService::Get();
    m_shownSignedIn = g.Authenticated();
    m_shownAuthenticating = g.Authenticating();
    // Each refresh gets its own number, which its callbacks carry along. If refresh 4 is waiting
    // and a language switch starts refresh 5, the answers carrying 4 no longer match m_refresh and
    // are dropped.
    const std::uint64_t refresh = ++m_refresh;
    SetActive(m_parts.signInButton, !m_shownSignedIn && !m_shownAuthenticating);
    SetActive(m_parts.signOutButton, m_shownSignedIn);
    if (m_shownSignedIn)
        fw::SetLocalizedPlain(m_parts.accountText.Get(), "BOARD_SIGNED_IN", {g.client().PlayerName()});
    else
        SetTextOf(m_parts.accountText, m_shownAuthenticating ? "BOARD_SIGNING_IN" : "BOARD_SIGNED_OUT");
    for (int i = 0; i < kBoards; ++i)
    {
        Board& b = m_parts.boards[static_cast<size_t>(i)];
        ClearRows(i);
        ShowLocal(i);
        // Cleared for signed-out boards too: an answer dropped as outdated never reaches
        // ShowBoard, so its flag would otherwise stay set and Loading would go on counting it.
        m_loading[static_cast<size_t>(i)] = false;
        if (!m_shownSignedIn)
        {
            const bool held = g.HeldScores().count(b.id) > 0;
            SetTextOf(b.status, held ? "BOARD_KEPT" : "BOARD_SIGN_IN_TO_SEE");
            ShowOwnRow(i);
            continue;
        }
        SetTextOf(b.status, "BOARD_LOADING");
        // Set before the request, so that an answer given during the call itself would still find
        // the flag set and clear it.
        m_loading[static_cast<size_t>(i)] = true;
        eng::Ref<LeaderboardPage> self(this);
        g.LoadBoard(b.id,
                    [self, refresh, i](bool ok, const eng::LeaderboardView& view, const std::string& error)
                    {
                        LeaderboardPage* page = self.Get();
                        if (!page || refresh != page->m_refresh)
                            return; // the page is gone or shows something newer
                        page->ShowBoard(i, ok, view, error);
                    });
    }
}

void LeaderboardPage::ShowBoard(int index, bool ok, const eng::LeaderboardView& view, const std::string& error)
{
    if (index < 0 || index >= kBoards)
        return;
    Board& b = m_parts.boards[static_cast<size_t>(index)];
    m_loading[static_cast<size_t>(index)] = false;
    ClearRows(index);
    if (!ok)
    {
        // The rows stay hidden on a failure, but the local best written by Refresh remains on
        // show.
        SetTextOf(b.status, "BOARD_UNREACHABLE");
        if (!error.empty())
            eng::LogWarning("Leaderboard " + b.id + ": " + error);
        return;
    }
    if (view.me)
    {
        // The service's score replaces the local best here. A player with rank 3 among 12 gives
        // the rank text the arguments "3" and "12"; without an own entry the status tells an empty
        // board from one the player is not on.
        SetTextOf(b.best, "BOARD_BEST", {Score(view.me->score)});
        SetTextOf(b.status, "BOARD_RANK", {std::to_string(view.me->rank), std::to_string(view.players)});
    }
    else
        SetTextOf(b.status, view.players == 0 ? "BOARD_EMPTY" : "BOARD_NOT_ON");
    const std::vector<eng::LeaderboardEntry>& entries = view.me ? view.nearby : view.top;
    const std::string me = view.me ? view.me->player : std::string();
    // Stops at the shorter of the two lists: with 2 entries the other 3 rows stay hidden from
    // ClearRows, and with 7 the last 2 are not shown.
    for (size_t r = 0; r < b.rows.size() && r < entries.size(); ++r)
    {
        const eng::LeaderboardEntry& e = entries[r];
        Row& row = b.rows[r];
        SetActive(row.root, true);
        SetText(row.rank, std::to_string(e.rank));
        SetPlainText(row.name, e.name.empty() ? e.player : e.name);
        SetText(row.score, Score(e.score));
        // Compared by player identifier, because two players may carry the same name; an empty
        // identifier highlights nobody.
        if (eng::UiImage* h = row.highlight.Get())
            h->SetEnabled(!me.empty() && e.player == me);
    }
}

} // namespace game
