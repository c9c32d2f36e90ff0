#include "content/GameState.h"

#include "framework/SoundPlayer.h"
#include "gameplay/CuttableObject.h"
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
#include "screens/PageHandler.h"
#include "screens/PressableButtons.h"
#include "screens/TextPopupPage.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game
{

using nlohmann::json;

namespace
{
json Point(eng::Vector3 p)
{
    auto r = [](float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; };
    return json::array({r(p.x), r(p.y)});
}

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
    return "";
}

CuttableObject* Live() { return LevelController::I() ? LevelController::I()->GetCurrentObj() : nullptr; }
} // namespace

void RegisterGameState()
{
    auto& r = eng::StateReport::Get();
    r.Set("mode", [] { return json(ModeName(PlayState::Current().mode)); });
    r.Set("services", [] { return ServicesState(); });
    r.Set("level",
          []() -> json
          {
              CuttableObject* o = Live();
              if (!o)
                  return nullptr;
              return {{"block", o->GetBlockID()}, {"id", o->m_id}, {"special", o->m_special}};
          });
    r.Set("object",
          []() -> json
          {
              CuttableObject* o = Live();
              if (!o || !o->m_polygonCollider)
                  return nullptr;
              json outline = json::array();
              for (const eng::Vector3& p : CuttableObject::GetWorldPoints(*o->m_polygonCollider))
                  outline.push_back(Point(p));
              json perfect = nullptr;
              if (o->m_perfectPoints && o->m_perfectPoints->m_point01 && o->m_perfectPoints->m_point02)
                  perfect = json::array({Point(o->m_perfectPoints->m_point01->position()),
                                         Point(o->m_perfectPoints->m_point02->position())});
              return {{"outline", outline}, {"perfect", perfect}};
          });
    r.Set("cut",
          []() -> json
          {
              CuttableObject* o = Live();
              if (!o || o->m_part1Percentage < 0)
                  return nullptr;
              const float p1 = o->m_part1Percentage;
              return {{"part1", p1},
                      {"part2", 100 - p1},
                      {"finished", o->m_isCutFinished},
                      {"win", o->IsWin()},
                      {"perfect", o->IsPerfectCut()},
                      {"stars", LevelController::GetStar(o->GetCutPercentage())}};
          });
    r.Set("labels",
          []() -> json
          {
              if (!LevelController::I())
                  return nullptr;
              return json::array({LevelController::I()->label(0), LevelController::I()->label(1)});
          });
    r.Set("sounds", [] { return json(fw::SoundPlayer::TakePlayedNames()); });
    r.Set("save",
          []() -> json
          {
              if (!ProgressStore::Exists())
                  return nullptr;
              return json::parse(ProgressStore::Get().m_data.ToJson(), nullptr, false);
          });
    r.Set("totals",
          []() -> json
          {
              if (!ProgressStore::Exists())
                  return nullptr;
              return {{"stars", ProgressStore::Get().GetTotalStar()}, {"crowns", ProgressStore::Get().GetTotalKing()}};
          });
    r.Set("tutorial",
          []() -> json { return LevelController::I() ? json(LevelController::I()->tutorialStep()) : json(nullptr); });
    r.Set("hint",
          []() -> json
          {
              return LevelController::I() && LevelController::I()->m_hintLine
                         ? json(LevelController::I()->m_hintLine->IsActivated())
                         : json(false);
          });
    r.Set("caption",
          []() -> json { return LevelController::I() ? json(LevelController::I()->label(2)) : json(nullptr); });
    // The enabled pages by type, in drawing order (drawn first first); the navigation stack
    // from the bottom; the fader's opacity; what `press` can press.
    r.Set("pages",
          []() -> json
          {
              json out = json::array();
              if (PageHandler* h = PageHandler::I)
              {
                  std::vector<Page*> pages = h->ActivedMenus();
                  for (auto it = pages.rbegin(); it != pages.rend(); ++it)
                      out.push_back(fw::TypeName(typeid(**it)));
              }
              return out;
          });
    r.Set("stack",
          []() -> json
          {
              json out = json::array();
              if (PageHandler* h = PageHandler::I)
                  for (Page* p : h->MenuStack())
                      out.push_back(fw::TypeName(typeid(*p)));
              return out;
          });
    r.Set("fade",
          []() -> json
          {
              if (!fw::ScreenFader::bInstalled)
                  return nullptr;
              fw::ScreenFader* f = fw::ScreenFader::Instance();
              return f ? json(std::round(static_cast<double>(f->m_fAlpha) * 1000.0) / 1000.0) : json(nullptr);
          });
    r.Set("buttons", [] { return json(PressableButtonNames()); });
    // Rewarded videos: whether one is loaded, whether one is being shown and not yet handed
    // out, the network's status, the result so far, the stand-in's page and behaviour.
    r.Set("ads",
          []() -> json
          {
              if (!AdsHandler::bInstalled)
                  return nullptr;
              AdsHandler* h = AdsHandler::Instance();
              if (!h)
                  return nullptr;
              const char* results[] = {"INVALID", "WAITING", "FAILED", "SUCCESS"};
              const int result = static_cast<int>(h->m_videoResult.load()) + 1;
              auto* network = h->m_adsList.empty() ? nullptr : dynamic_cast<AdNetwork*>(h->m_adsList.front().get());
              const eng::DesktopAdService& service = eng::DesktopAdService::Get();
              return {{"loaded", h->IsRewardBasedVideoLoaded()},
                      {"showing", h->m_showingVideoAd && !h->m_showVideoAdFinished},
                      {"status", network ? AdStatusName(network->videoStatus()) : "none"},
                      {"result", result >= 0 && result < 4 ? results[result] : "INVALID"},
                      {"page", service.Showing()},
                      {"mode", eng::AdServiceModeName(service.mode())}};
          });
    // The text popup's message while it is up.
    r.Set("popup",
          []() -> json
          {
              TextPopupPage* p = TextPopupPage::instance;
              if (!p || !p->IsEnabled())
                  return nullptr;
              return p->CurrentText();
          });
}

} // namespace game
