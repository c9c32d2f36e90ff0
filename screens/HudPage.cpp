/*
 * Switches the buttons and parts over the play field by play mode and routes their presses.
 * AddButton and AddPart collect objects with a mode test in m_parts; OnEnable runs those tests
 * against the current mode, so a part added while the page is already enabled is not switched
 * until the next enable. A press goes to Page first, then to the two exits, then to the added
 * buttons by object name.
 */
#include "screens/HudPage.h"

#include "framework/Helpers.h"
#include "gameplay/LevelCommands.h"
#include "gameplay/PlayState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "screens/SceneStarts.h"

namespace game
{

namespace
{
void ShowObject(eng::GameObject* go, bool show)
{
    if (go)
        go->SetActive(show);
}

} // namespace

void HudPage::AddButton(ExtraButton button)
{
    // A button without a mode test is not listed in m_parts, so OnEnable leaves its active state
    // alone.
    if (button.shownIn)
        if (auto* b = fw::Helpers::FindChildRecursive<eng::Button>(*gameObject(), button.name))
        {
            eng::Transform* holder = b->transform()->parent();
            const bool held = holder && holder->gameObject()->name() == button.name + "Holder";
            AddPart(held ? holder->gameObject() : b->gameObject(), button.shownIn);
        }
    m_extra.push_back(std::move(button));
    UpdateButtonOnClickedListener(true);
}

void HudPage::AddPart(eng::GameObject* part, ShownIn shownIn)
{
    if (part)
        m_parts.push_back({eng::Ref<eng::GameObject>(part), std::move(shownIn)});
}

void HudPage::OnEnable()
{
    const PlayMode mode = PlayState::Get().mode;
    ShowObject(m_exits.levelButton.Get(), mode == PlayMode::ClassicMode);
    ShowObject(m_exits.homeButton.Get(), mode != PlayMode::ClassicMode); // the timed runs go home
    for (const Part& p : m_parts)
        ShowObject(p.object.Get(), !p.shownIn || p.shownIn(mode));
}

void HudPage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button)
        return;
    const std::string& name = button->gameObject()->name();
    if (name == "BackButton" || name == "HomeButton")
    {
        Leave();
        return;
    }
    for (const ExtraButton& b : m_extra)
        if (b.name == name && b.onClick)
        {
            b.onClick();
            return;
        }
}

void HudPage::Leave()
{
    LevelCommands* level = LevelInPlay();
    if (level)
        level->ResetDrawLine();
    PlayState::Get().hintActive = false;
    PlayState::Get().lostInARow = 0;
    Enable(false);
    Show(false);
    // Classic play with no level in play also ends in the home scene, since GotoMenu needs the
    // level.
    if (PlayState::Get().mode == PlayMode::ClassicMode && level)
        level->GotoMenu();
    else
        HomeManager::LoadScene();
}

} // namespace game
