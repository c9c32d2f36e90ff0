#include "content/GameState.h"

#include "framework/QVAudioManager.h"
#include "gameplay/HintLine.h"
#include "gameplay/TOVLevel.h"
#include "gameplay/TOVObject.h"
#include "platform/audio/Audio.h"
#include "platform/core/StateReport.h"
#include "platform/physics/PolygonCollider2D.h"
#include "progress/UserStorage.h"

#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::json;

namespace
{
json Point(eng::Vector3 p)
{
    auto r = [](float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; };
    return json::array({r(p.x), r(p.y)});
}

const char* ModeName(TOVLevel::Mode m)
{
    switch (m)
    {
    case TOVLevel::Mode::ClassicMode:
        return "ClassicMode";
    case TOVLevel::Mode::FireMode:
        return "FireMode";
    case TOVLevel::Mode::DailyChallenge:
        return "DailyChallenge";
    }
    return "";
}

TOVObject* Live() { return TOVLevel::I ? TOVLevel::I->GetCurrentObj() : nullptr; }
} // namespace

void RegisterGameState()
{
    auto& r = eng::StateReport::Get();
    r.Set("mode", [] { return json(ModeName(TOVLevel::m_mode)); });
    r.Set("level",
          []() -> json
          {
              TOVObject* o = Live();
              if (!o)
                  return nullptr;
              return {{"block", o->GetBlockID()}, {"id", o->m_id}, {"special", o->m_special}};
          });
    r.Set("object",
          []() -> json
          {
              TOVObject* o = Live();
              if (!o || !o->m_polygonCollider)
                  return nullptr;
              json outline = json::array();
              for (const eng::Vector3& p : TOVObject::GetWorldPoints(*o->m_polygonCollider))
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
              TOVObject* o = Live();
              if (!o || o->m_part1Percentage < 0)
                  return nullptr;
              const float p1 = o->m_part1Percentage;
              return {{"part1", p1},
                      {"part2", 100 - p1},
                      {"finished", o->m_isCutFinished},
                      {"win", o->IsWin()},
                      {"perfect", o->IsPerfectCut()},
                      {"stars", TOVLevel::GetStar(o->GetCutPercentage())}};
          });
    r.Set("labels",
          []() -> json
          {
              if (!TOVLevel::I)
                  return nullptr;
              return json::array({TOVLevel::I->m_labels[0], TOVLevel::I->m_labels[1]});
          });
    r.Set("sounds", [] { return json(QV::QVAudioManager::TakePlayedNames()); });
    r.Set("save",
          []() -> json
          {
              if (!UserStorage::Exists())
                  return nullptr;
              return json::parse(UserStorage::Get().m_data.ToJson(), nullptr, false);
          });
    r.Set("totals",
          []() -> json
          {
              if (!UserStorage::Exists())
                  return nullptr;
              return {{"stars", UserStorage::Get().GetTotalStar()}, {"crowns", UserStorage::Get().GetTotalKing()}};
          });
    r.Set("tutorial", []() -> json { return TOVLevel::I ? json(TOVLevel::I->m_tutHandNumber) : json(nullptr); });
    r.Set("hint",
          []() -> json {
              return TOVLevel::I && TOVLevel::I->m_hintLine ? json(TOVLevel::I->m_hintLine->IsActivated())
                                                            : json(false);
          });
    r.Set("caption", []() -> json { return TOVLevel::I ? json(TOVLevel::I->m_labels[2]) : json(nullptr); });
}
