// Shared set-up for the progress tests: a fresh data folder (save file and stored settings),
// an empty scene world, no leaderboard calls, a pinned clock.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Settings.h"
#include "progress/GameClock.h"
#include "progress/Leaderboards.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "progress/SaveFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace game;

class ProgressTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string templ = (std::filesystem::temp_directory_path() / "tovara-progress-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        m_dir = templ;
        eng::SetDataDir(m_dir.string());
        eng::Settings::Get().SetFolder(eng::DataDir());
        eng::Settings::Get().DeleteAll();
        eng::SceneManager::Get().Reset();
        eng::Engine::Get().hooks() = {};
        eng::SetLogEcho(false);
        Leaderboards::ClearCalls();
        GameClock::SetNow(GameClock::LocalDate(2026, 3, 10));
    }
    void TearDown() override
    {
        eng::SceneManager::Get().Reset();
        GameClock::SetNow(std::nullopt);
        eng::Settings::Get().DeleteAll();
        eng::SetLogEcho(true);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    static void Frame() { eng::Engine::Get().Step(1.0f / 60); }
    // A new run of the game: the store goes, the next Get() reads the save file again.
    static ProgressStore& Relaunch()
    {
        eng::SceneManager::Get().Reset();
        return ProgressStore::Get();
    }
    std::string SavePath() const { return (m_dir / game::SaveFile::SAVE_FILE_NAME).string(); }
    void WriteSaveFile(const std::string& text) const { std::ofstream(SavePath(), std::ios::binary) << text; }
    // The record as it is on disk.
    SaveData OnDisk() const
    {
        auto text = game::SaveFile::Load();
        EXPECT_TRUE(text.has_value());
        auto d = text ? SaveData::FromJson(*text) : std::nullopt;
        EXPECT_TRUE(d.has_value());
        return d.value_or(SaveData{});
    }

    std::filesystem::path m_dir;
};

inline LevelId Normal(int id) { return {LevelEntry::GetBlockID(id), id, false}; }
inline LevelId Special(int block, int id) { return {block, id, true}; }
