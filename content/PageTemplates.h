// The page templates of the UI root, one builder per page (each page starts hidden and
// disabled). The UI root calls them in drawing order.
#pragma once

#include "platform/render/Sprite.h"

#include <string>

namespace eng
{
class Transform;
}

namespace game
{

struct LevelEntry;

void BuildHomePage(eng::Transform* root);
void BuildLevelListPage(eng::Transform* root);
void BuildSettingsPage(eng::Transform* root);
void BuildFireModeLockPage(eng::Transform* root);
void BuildDailyRewardPage(eng::Transform* root);
void BuildRatePromptPage(eng::Transform* root);
void BuildRateMenu(eng::Transform* root);
void BuildMessageBoxPage(eng::Transform* root);
void BuildTextPopupPage(eng::Transform* root);

// A level's picture for the menus: its object's texture, whole; and that texture's file under
// assets/ (the level list reads it at the size it shows it).
eng::SpritePtr LevelPicture(const LevelEntry& e);
std::string LevelPicturePath(const LevelEntry& e);

} // namespace game
