#include "content/GameState.h"

#include "content/InGamePages.h"
#include "framework/GameContext.h"

#include "framework/Helpers.h"
#include "framework/SoundPlayer.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/DailyModeDisplay.h"
#include "gameplay/EndlessDifficulty.h"
#include "gameplay/FireModeDisplay.h"
#include "gameplay/FloatingText.h"
#include "gameplay/HintButtonIcon.h"
#include "gameplay/HintIconWiggle.h"
#include "gameplay/HintLine.h"
#include "gameplay/LevelController.h"
#include "gameplay/PerfectPoints.h"
#include "platform/ads/DesktopAdService.h"
#include "platform/audio/Audio.h"
#include "platform/core/StateReport.h"
#include "platform/physics/PolygonCollider2D.h"
#include "progress/ProgressStore.h"
#include "services/AdNetwork.h"
#include "services/AdsHandler.h"
#include "services/OutsideServices.h"

#include "framework/ScreenFader.h"
#include "framework/TypeName.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/DailyChallengeEndPage.h"
#include "screens/DailyRewardPage.h"
#include "screens/FireModeEndPage.h"
#include "screens/HomePage.h"
#include "screens/LevelItem.h"
#include "screens/LevelListPage.h"
#include "screens/MessageBoxPage.h"
#include "screens/PageHandler.h"
#include "screens/PressableButtons.h"
#include "screens/RatePromptPage.h"
#include "screens/RevivePanel.h"
#include "screens/SettingsPage.h"
#include "screens/TextPopupPage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game
{

using nlohmann::json;

namespace
{
// Gives x and y only, rounded to four decimals so that tiny float differences do not show in the
// report: 1.23456 becomes 12345.6, then 12346, then 1.2346.
json Point(eng::Vector3 p)
{
    auto r = [](float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; };
    return json::array({r(p.x), r(p.y)});
}

// These strings are what readers of the report see as "mode", so a renamed enum value need not
// change them.
const char* ModeName(LevelController::Mode m)
{
    switch (m)
    {
    case LevelController::Mode::ClassicMode:
        return "ClassicMode";
    case LevelController::Mode::FireMode:
        return "FireMode";
    case LevelController::Mode::DailyChallenge:
        return "DailyChallenge";
    }
    // Reached only for a value outside the three modes. With no default in the switch, a compiler
    // can warn when a mode is added and not handled.
    return "";
}

CuttableObject* Live() { return LevelController::Find() ? LevelController::Find()->GetCurrentObj() : nullptr; }

// Looks at the object's own flag and not at its parents, so it can be true on a hidden page. The
// reporters that use it therefore test first that the page is enabled.
bool Shown(const eng::Ref<eng::GameObject>& r) { return r && r->activeSelf(); }

// The first whole number in a text as the page shows it ("LEVEL 12" is 12), or null.
json NumberIn(const eng::Ref<eng::Text>& t)
{
    const eng::Text* text = t.Get();
    if (!text)
        return nullptr;
    const std::string& s = text->text();
    const size_t at = s.find_first_of("0123456789");
    return at == std::string::npos ? json(nullptr) : json(std::atoi(s.c_str() + at));
}

// The level in play: the mode, the live object, its cut and the shares' labels.
void RegisterLevelState(eng::StateReport& r)
{
    r.Set("mode", [] { return json(ModeName(PlayState::Get().mode)); });
    // The mode's name as the in-game screen shows it; null outside the in-game scene.
    r.Set("modeText",
          []() -> json
          {
              const LevelController* level = LevelController::Find();
              const eng::Text* t = level ? level->modeCaption() : nullptr;
              return t ? json(t->text()) : json(nullptr);
          });
    r.Set("level",
          []() -> json
          {
              CuttableObject* o = Live();
              if (!o)
                  return nullptr;
              return {{"block", o->GetBlockID()}, {"id", o->id()}, {"special", o->special()}};
          });
    r.Set("object",
          []() -> json
          {
              CuttableObject* o = Live();
              if (!o || !o->outline())
                  return nullptr;
              json outline = json::array();
              for (const eng::Vector3& p : CuttableObject::GetWorldPoints(*o->outline()))
                  outline.push_back(Point(p));
              json perfect = nullptr;
              if (o->perfectPoints() && o->perfectPoints()->Found())
                  perfect = json::array({Point(o->perfectPoints()->point(0)->position()),
                                         Point(o->perfectPoints()->point(1)->position())});
              return {{"outline", outline}, {"perfect", perfect}};
          });
    r.Set("cut",
          []() -> json
          {
              CuttableObject* o = Live();
              if (!o || o->shownShare(0) < 0)
                  return nullptr;
              const float p1 = o->shownShare(0);
              return {{"part1", p1},
                      {"part2", 100 - p1},
                      {"finished", o->IsCutFinished()},
                      {"win", o->IsWin()},
                      {"perfect", o->IsPerfectCut()},
                      {"stars", LevelController::GetStar(o->GetCutPercentage())}};
          });
    r.Set("labels",
          []() -> json
          {
              if (!LevelController::Find())
                  return nullptr;
              return json::array({LevelController::Find()->label(0), LevelController::Find()->label(1)});
          });
}

// The sounds played since the last line, the save record and the totals.
void RegisterSoundAndProgressState(eng::StateReport& r)
{
    r.Set("sounds", [] { return json(fw::SoundPlayer::TakePlayedNames()); });
    r.Set("save",
          []() -> json
          {
              if (!ProgressStore::Exists())
                  return nullptr;
              return json::parse(ProgressStore::Get().Record().ToJson(), nullptr, false);
          });
    r.Set("totals",
          []() -> json
          {
              if (!ProgressStore::Exists())
                  return nullptr;
              return {{"stars", ProgressStore::Get().GetTotalStar()}, {"crowns", ProgressStore::Get().GetTotalKing()}};
          });
}

// What guides the player in a level: the tutorial's step, the hint line, the caption.
void RegisterLevelGuideState(eng::StateReport& r)
{
    r.Set("tutorial",
          []() -> json
          { return LevelController::Find() ? json(LevelController::Find()->tutorialStep()) : json(nullptr); });
    r.Set("hint",
          []() -> json
          {
              return LevelController::Find() && LevelController::Find()->hintLine()
                         ? json(LevelController::Find()->hintLine()->IsActivated())
                         : json(false);
          });
    r.Set("caption",
          []() -> json { return LevelController::Find() ? json(LevelController::Find()->label(2)) : json(nullptr); });
}

void RegisterPageState(eng::StateReport& r)
{
    // The enabled pages by type, in drawing order (drawn first first); the navigation stack
    // from the bottom; the fader's opacity; what `press` can press.
    r.Set("pages",
          []() -> json
          {
              json out = json::array();
              if (PageHandler* h = PageHandler::Find())
              {
                  std::vector<Page*> pages = h->ActiveMenus();
                  for (auto it = pages.rbegin(); it != pages.rend(); ++it)
                      out.push_back(fw::TypeName(typeid(**it)));
              }
              return out;
          });
    r.Set("stack",
          []() -> json
          {
              json out = json::array();
              if (PageHandler* h = PageHandler::Find())
                  for (Page* p : h->MenuStack())
                      out.push_back(fw::TypeName(typeid(*p)));
              return out;
          });
    r.Set("fade",
          []() -> json
          {
              fw::ScreenFader* f = fw::Game::FindCurrent<fw::ScreenFader>();
              return f ? json(std::round(static_cast<double>(f->alpha()) * 1000.0) / 1000.0) : json(nullptr);
          });
    r.Set("buttons", [] { return json(PressableButtonNames()); });
}

void RegisterHintAndVideoState(eng::StateReport& r)
{
    r.Set("services", [] { return ServicesState(); });
    // Hints: the free hints held, whether the line shows for this level, whether the hint
    // button's icon shakes, and what the button offers ("badge" or "video"; null while hidden).
    r.Set("hints",
          []() -> json
          {
              const ProgressStore* store = ProgressStore::Find();
              const HintButtonIcon* button = PageHandler::Find()
                                                 ? fw::Helpers::FindChildRecursive<HintButtonIcon>(
                                                       *PageHandler::Find()->gameObject(), HintButtonIcon::kButtonName)
                                                 : nullptr;
              const bool shown = button && button->gameObject()->activeInHierarchy();
              json offer = nullptr;
              if (shown)
                  offer = button->ShowsBadge() ? "badge" : "video";
              return {{"free", store ? store->FreeHints() : 0},
                      {"active", PlayState::Get().hintActive},
                      {"wiggle", shown && HintIconWiggle::Wiggling()},
                      {"button", offer}};
          });
    // Rewarded videos: whether one is loaded, whether one is being shown and not yet handed
    // out, the network's status, the result so far, the stand-in's page and behaviour.
    r.Set("ads",
          []() -> json
          {
              AdsHandler* h = fw::Game::FindCurrent<AdsHandler>();
              if (!h)
                  return nullptr;
              const char* results[] = {"INVALID", "WAITING", "FAILED", "SUCCESS"};
              const int result = static_cast<int>(h->videoResult()) + 1;
              auto* network = h->networks().empty() ? nullptr : dynamic_cast<AdNetwork*>(h->networks().front().get());
              const eng::DesktopAdService& service = eng::DesktopAdService::Get();
              return {{"loaded", h->IsRewardBasedVideoLoaded()},
                      {"showing", h->videoOnScreen()},
                      {"status", network ? AdStatusName(network->videoStatus()) : "none"},
                      {"result", result >= 0 && result < 4 ? results[result] : "INVALID"},
                      {"page", service.Showing()},
                      {"mode", eng::AdServiceModeName(service.mode())}};
          });
}

void RegisterFireRunState(eng::StateReport& r)
{
    // The endless run: score, best, the streak of perfect cuts, the live object's band, how fast
    // objects move, the seconds left on the bar, whether the revive is used, the phase; the
    // revive panel's seconds left while it is up, and the card after a run while it is up.
    r.Set("fire",
          []() -> json
          {
              const PlayState& play = PlayState::Get();
              if (play.mode != PlayMode::FireMode)
                  return nullptr;
              const FireRun& run = play.fire;
              const CountDownTimer& c = run.timeBar.countDown();
              const CuttableObject* o = Live();
              const ProgressStore* store = ProgressStore::Find();
              auto round = [](double v) { return std::round(v * 1000.0) / 1000.0; };
              PageHandler* h = PageHandler::Find();
              const RevivePanel* panel = h ? h->GetMenu<RevivePanel>() : nullptr;
              const FireModeEndPage* end = h ? h->GetMenu<FireModeEndPage>() : nullptr;
              const FireModeDisplay* display = FireModeDisplay::Find();
              json endCard = nullptr;
              if (end && end->IsEnabled())
                  endCard = {{"score", end->score()}, {"best", end->best()}};
              return {{"score", run.GetScore()},
                      {"best", store ? store->GetBestFireModeScore() : -1},
                      {"streak", run.streak()},
                      {"band", o && o->endlessDifficulty() ? json(o->endlessDifficulty()->band()) : json(nullptr)},
                      {"speedFactor", round(play.extraSpeedFactor)},
                      {"timeLeft",
                       round(std::clamp(c.timeAllowed() - std::max(c.timeUsed(), 0.0f), 0.0f, c.timeAllowed()))},
                      {"timeText", c.GetTimeText()},
                      {"revived", run.reviveUsed},
                      {"phase", FirePhaseName(run.phase)},
                      {"revivePanel", panel && panel->IsEnabled() ? json(round(RevivePanel::SHOW_SECONDS -
                                                                               std::max(panel->SecondsShown(), 0.0f)))
                                                                  : json(nullptr)},
                      {"endCard", endCard},
                      {"display", display && display->Shown() && display->scoreText()
                                      ? json{{"score", display->scoreText()->text()}}
                                      : json(nullptr)}};
          });
}

void RegisterDailyRunState(eng::StateReport& r)
{
    // The daily challenge: the run's date, stars, phase and time left, the objects placed so
    // far and the level id of the live one; the card after a run while it is up; the display
    // as it reads.
    r.Set("daily",
          []() -> json
          {
              const PlayState& play = PlayState::Get();
              if (play.mode != PlayMode::DailyChallenge)
                  return nullptr;
              const DailyRun& run = play.daily;
              const CuttableObject* o = Live();
              auto round = [](double v) { return std::round(v * 1000.0) / 1000.0; };
              PageHandler* h = PageHandler::Find();
              const DailyChallengeEndPage* end = h ? h->GetMenu<DailyChallengeEndPage>() : nullptr;
              const DailyModeDisplay* display = DailyModeDisplay::Find();
              json endCard = nullptr;
              if (end && end->IsEnabled())
                  endCard = {{"stars", end->result().stars},
                             {"best", end->result().best},
                             {"counted", end->result().counted},
                             {"streak", end->result().streak},
                             {"rank", end->rank()},
                             {"rankText", end->parts().rankText ? end->parts().rankText->text() : std::string()}};
              return {{"date", run.date},
                      {"stars", run.stars},
                      {"phase", DailyPhaseName(run.phase)},
                      {"timeLeft", round(run.TimeLeft())},
                      {"timeText", run.TimeText()},
                      {"played", run.played},
                      {"object", o ? json(o->id()) : json(nullptr)},
                      {"endCard", endCard},
                      {"display", display && display->Shown() && display->starText()
                                      ? json{{"stars", display->starText()->text()},
                                             {"time", display->timeText() ? display->timeText()->text() : ""}}
                                      : json(nullptr)}};
          });
}

void RegisterHomeState(eng::StateReport& r)
{
    // The home page's numbers as it shows them: the totals and the level that plays next.
    r.Set("home",
          []() -> json
          {
              PageHandler* h = PageHandler::Find();
              HomePage* home = h ? h->GetMenu<HomePage>() : nullptr;
              if (!home || !home->IsEnabled())
                  return nullptr;
              return {{"stars", NumberIn(home->parts().starText)},
                      {"crowns", NumberIn(home->parts().crownText)},
                      {"nextLevel", NumberIn(home->parts().levelText)},
                      {"endlessLocked", Shown(home->parts().endlessLock)},
                      {"endlessBest", NumberIn(home->parts().bestText)},
                      {"dailyNew", Shown(home->parts().dailyNew)},
                      {"dailyDone", Shown(home->parts().dailyDone)},
                      {"dailyStreak", NumberIn(home->parts().dailyStreakText)}};
          });
}

void RegisterLevelListState(eng::StateReport& r)
{
    // The level list as it shows: the tab, whether its own backdrop is drawn, the block in view
    // and that block's items.
    r.Set("levelList",
          []() -> json
          {
              PageHandler* h = PageHandler::Find();
              LevelListPage* list = h ? h->GetMenu<LevelListPage>() : nullptr;
              if (!list || !list->IsEnabled())
                  return nullptr;
              json items = json::array();
              for (LevelItem* item : list->ShownItems())
              {
                  const int stars = item->StarsShown();
                  const eng::UiImage* picture = item->picture();
                  items.push_back({{"id", item->id()},
                                   {"name", item->gameObject()->name()},
                                   {"stars", stars},
                                   {"locked", !(picture && picture->gameObject()->activeSelf())},
                                   {"new", item->NewBadgeShown()}});
              }
              return {{"tab", list->Tab() == LevelListTab::Classic ? "classic" : "special"},
                      {"backdrop", Shown(list->parts().background)},
                      {"block", list->ShownBlock()},
                      {"items", items}};
          });
}

// The pages that come up over the others: the reward, the rating prompt, the settings, the
// message box, the floating texts and the text popup.
void RegisterPopupState(eng::StateReport& r)
{
    // The reward page: which reward it is, the hints held as it shows them, the collect button.
    r.Set("dailyReward",
          []() -> json
          {
              DailyRewardPage* p = DailyRewardPage::Find();
              if (!p || !p->IsEnabled())
                  return nullptr;
              return {{"daily", Shown(p->parts().dailyTitleText)},
                      {"hints", NumberIn(p->parts().hintNumberText)},
                      {"collect", Shown(p->parts().collectButton)}};
          });
    // The rating prompt while it is up: "like" (do you like the game?) or "rate" (a store rating).
    r.Set("ratePrompt",
          []() -> json
          {
              RatePromptPage* p = RatePromptPage::Find();
              if (!p || !p->IsEnabled())
                  return nullptr;
              return {{"bar", Shown(p->parts().rateBar) ? "rate" : Shown(p->parts().doYouLikeBar) ? "like" : ""}};
          });
    // The settings page's "off" marks, in both layouts.
    r.Set("settings",
          []() -> json
          {
              PageHandler* h = PageHandler::Find();
              SettingsPage* p = h ? h->GetMenu<SettingsPage>() : nullptr;
              if (!p || !p->IsEnabled())
                  return nullptr;
              return {{"soundOff", {Shown(p->parts().soundIosOffIcon), Shown(p->parts().soundAndroidOffIcon)}},
                      {"vibrateOff", {Shown(p->parts().vibrateIosOffIcon), Shown(p->parts().vibrateAndroidOffIcon)}}};
          });
    // The message box: its title, message and the labels of the buttons shown, in order.
    r.Set("messageBox",
          []() -> json
          {
              MessageBoxPage* p = MessageBoxPage::Find();
              if (!p || !p->IsEnabled())
                  return nullptr;
              json buttons = json::array();
              for (const auto* b : {&p->parts().primaryButton, &p->parts().secondaryButton, &p->parts().tertiaryButton})
                  if (const eng::RectTransform* rt = b->Get(); rt && rt->gameObject()->activeSelf())
                  {
                      const eng::Text* t = rt->GetComponentInChildren<eng::Text>();
                      buttons.push_back(t ? t->text() : std::string());
                  }
              return {{"title", p->Header()}, {"message", p->Message()}, {"buttons", buttons}};
          });
    // The floating texts on screen now, as they read: the game's messages ("ADS NOT
    // AVAILABLE!") and the texts rising from the play field ("+3", "45%").
    r.Set("floating",
          []
          {
              json out = json::array();
              for (eng::Scene* scene : eng::SceneManager::Get().loadedScenes())
                  for (eng::GameObject* root : scene->roots())
                      for (const FloatingText* f : root->GetComponentsInChildren<FloatingText>(false))
                          if (const eng::Text* t = f->text();
                              t && t->gameObject()->activeInHierarchy() && t->color.a > 0 && !t->text().empty())
                              out.push_back(t->text());
              return out;
          });
    // The text popup's message while it is up.
    r.Set("popup",
          []() -> json
          {
              TextPopupPage* p = TextPopupPage::Find();
              if (!p || !p->IsEnabled())
                  return nullptr;
              return p->CurrentText();
          });
}

} // namespace

void RegisterGameState()
{
    auto& r = eng::StateReport::Get();
    RegisterInGamePagesState();
    RegisterLevelState(r);
    RegisterSoundAndProgressState(r);
    RegisterLevelGuideState(r);
    RegisterPageState(r);
    RegisterHintAndVideoState(r);
    RegisterFireRunState(r);
    RegisterDailyRunState(r);
    RegisterHomeState(r);
    RegisterLevelListState(r);
    RegisterPopupState(r);
}

} // namespace game
