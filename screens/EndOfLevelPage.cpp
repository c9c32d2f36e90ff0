/*
 * Runs the page after a won level: the block's title, a progress step while the block's meter
 * fills, then the buttons. UpdateBlockInfo has to come before the page opens, since it stores the
 * level and decides whether the progress panel shows. OnEnable then starts the fill, and Update
 * polls the panel until it reports that it has finished. m_progressDone and the finish popup's
 * active state together decide which buttons are offered, and the clicks that move on go to the
 * LevelCommands of the level in play, if there is one.
 */
#include "screens/EndOfLevelPage.h"

#include "framework/LocalizedText.h"
#include "framework/UiMotion.h"
#include "gameplay/LevelCommands.h"
#include "gameplay/MenuIconBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "screens/BlockProgressInfo.h"
#include "screens/GameLoader.h"

#include <algorithm>
#include <cctype>

namespace game
{

namespace
{
bool Active(const eng::GameObject* go) { return go && go->activeSelf(); }

std::string Upper(std::string s)
{
    // std::toupper is undefined for negative values other than EOF, so each byte is taken as an
    // unsigned char first.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
} // namespace

void EndOfLevelPage::UpdateBlockInfo(const LevelId& level)
{
    // Stored before the early return, because the title needs the level even when the page has no
    // progress panel.
    m_level = level;
    BlockProgressInfo* info = m_parts.blockInfo.Get();
    if (!info)
        return;
    const ProgressStore* p = ProgressStore::Find();
    const LevelSaveData* record = p ? p->GetLevelSaveData(level) : nullptr;
    // Decided before the coming win is recorded. No store, no record or a record with 0 stars
    // counts as not won, so the panel shows; 1 star or more hides it.
    const bool wonBefore = record && record->m_star >= 1;
    info->gameObject()->SetActive(!wonBefore);
    if (!wonBefore)
        info->SetBlockID(level.block, level.special);
}

bool EndOfLevelPage::FinishNoticeShown() const { return Active(m_parts.finishPopup.Get()); }

bool EndOfLevelPage::ProgressShown() const { return m_parts.blockInfo && Active(m_parts.blockInfo->gameObject()); }

// Update and ShownButtons both go by this, so the buttons that move and the names that are listed
// agree.
bool EndOfLevelPage::ButtonsOffered() const { return m_progressDone && !FinishNoticeShown(); }

std::vector<std::string> EndOfLevelPage::ShownButtons() const
{
    // Leaving is possible in every state, so this name is always listed. During the fill it stands
    // alone; with the finish notice up, "GotItButton" joins it.
    std::vector<std::string> names{"BackButton"};
    if (ButtonsOffered())
        names.insert(names.end(), {"ReplayButton", "NextButton"});
    if (FinishNoticeShown())
        names.emplace_back("GotItButton");
    return names;
}

std::string EndOfLevelPage::TitleText() const { return m_parts.blockTitleText ? m_parts.blockTitleText->text() : ""; }

std::string EndOfLevelPage::ProgressText() const
{
    return m_parts.blockInfo && m_parts.blockInfo->parts().progressText
               ? m_parts.blockInfo->parts().progressText->text()
               : "";
}

float EndOfLevelPage::ProgressFill() const
{
    return m_parts.blockInfo && m_parts.blockInfo->parts().meter ? m_parts.blockInfo->parts().meter->fillAmount()
                                                                 : 0.0f;
}

void EndOfLevelPage::OnEnable()
{
    if (MenuIconBehaviour* wiggle = m_parts.backButtonBehaviour.Get())
        wiggle->SetEnabled(false);
    // Done unless a fill starts below. Without a level in play or a visible progress panel the
    // page therefore offers its buttons straight away.
    m_progressDone = true;
    if (const LevelCommands* level = LevelInPlay())
    {
        if (ProgressShown())
        {
            m_parts.blockInfo->SetBlockIDIngame(m_level.block, m_level.special);
            m_progressDone = false;
        }
        if (MenuIconBehaviour* wiggle = m_parts.backButtonBehaviour.Get())
            wiggle->SetEnabled(level->IsEndLevel());
    }
    // Closes a notice left open from an earlier showing, which would keep ButtonsOffered false.
    if (eng::GameObject* notice = m_parts.finishPopup.Get())
        notice->SetActive(false);
    OnLanguageChanged();
}

// OnEnable calls this as well, so the title is written in one place. With no catalogue, or no
// title for the block, the text is emptied rather than left showing an earlier block.
void EndOfLevelPage::OnLanguageChanged()
{
    if (eng::Text* title = m_parts.blockTitleText.Get())
    {
        const LevelCatalogue* cat = GameLoader::Catalogue();
        fw::SetVerbatim(title, Upper(cat ? cat->GetBlockTitle(m_level.block, m_level.special).value_or("") : ""));
    }
}

// Update passes true once the meter has filled. Back passes false, so that no notice opens on a
// page the player is leaving; it still marks the step as done, which is what IsFinished reports.
void EndOfLevelPage::EndProgressStep(bool showFinishNotice)
{
    m_progressDone = true;
    const LevelCommands* level = LevelInPlay();
    if (showFinishNotice && level && level->IsEndLevel())
        if (eng::GameObject* notice = m_parts.finishPopup.Get())
            notice->SetActive(true);
}

void EndOfLevelPage::Update()
{
    // The m_progressDone test lets the step end once; otherwise the notice would be opened again
    // on the frame after "GotItButton" closed it.
    if (ProgressShown() && !m_progressDone && m_parts.blockInfo->IsFinished())
        EndProgressStep(true);
    const bool hide = !ButtonsOffered();
    for (fw::UiMotion* m : {m_parts.replayButtonMotion.Get(), m_parts.nextButtonMotion.Get()})
        if (m)
            m->Show(!hide && IsEnabled());
    Page::Update();
}

void EndOfLevelPage::Back()
{
    // Leaving while the meter fills: the progress is stored already, and the level's flow goes
    // on (a finished block's reward still comes, over the level list).
    if (!m_progressDone)
        EndProgressStep(false);
    if (LevelCommands* level = LevelInPlay())
        level->GotoMenu();
}

void EndOfLevelPage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button)
        return;
    const std::string& name = button->gameObject()->name();
    if (name == "NextButton")
    {
        if (LevelCommands* level = LevelInPlay())
            level->Next();
    }
    else if (name == "ReplayButton")
    {
        if (LevelCommands* level = LevelInPlay())
            level->Replay();
    }
    else if (name == "BackButton")
        Back();
    else if (name == "GotItButton")
    {
        // The step was done before the notice could open, so closing it makes ButtonsOffered true
        // and the next Update shows the replay and next buttons.
        if (eng::GameObject* notice = m_parts.finishPopup.Get())
            notice->SetActive(false);
    }
}

} // namespace game
