// Shared set-up for the outside-service tests: a fresh data folder and stored settings, an
// empty scene, a loopback HTTP server, and a downloader of the test's own whose results (and
// the main-loop queue) are delivered at the end of every frame, as in the game.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Settings.h"
#include "platform/io/Web.h"
#include "support/HttpTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <unistd.h>

class ServicesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string templ = (std::filesystem::temp_directory_path() / "tovara-services-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        m_dir = templ;
        eng::SetDataDir(m_dir.string());
        eng::Settings::Get().SetFolder(eng::DataDir());
        eng::Settings::Get().DeleteAll();
        eng::Settings::Get().ClearOverrides();
        eng::SetLogEcho(false);
        eng::ClearRecentLog();
        eng::MainThreadQueue::Get().Clear();
        NewScene();
        ASSERT_TRUE(server.Running());
    }
    void TearDown() override
    {
        eng::SceneManager::Get().Reset();
        eng::Engine::Get().hooks() = {};
        eng::MainThreadQueue::Get().Clear();
        eng::Settings::Get().DeleteAll();
        eng::Settings::Get().ClearOverrides();
        (void)eng::Settings::Get().Flush();
        eng::SetLogEcho(true);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // A new launch's world: every object of the last one is gone.
    void NewScene()
    {
        eng::Time::Reset();
        eng::SceneManager::Get().Reset();
        eng::SceneManager::Get().Register("T", [](eng::Scene&) {});
        eng::SceneManager::Get().LoadSceneNow("T");
        eng::Engine::Get().hooks() = {};
        eng::Engine::Get().hooks().afterFrame = [this]
        {
            web.Pump();
            eng::MainThreadQueue::Get().RunPending();
        };
    }

    static void Frame() { eng::Engine::Get().Step(1.0f / 60); }
    // Frames (sleeping a little between them, so real-time work can progress) until `done`
    // holds; the bound only guards against a hang.
    template <class Pred> static bool RunUntil(Pred done, double seconds = 15)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    static bool Logged(const std::string& fragment)
    {
        const auto& log = eng::RecentLog();
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }

    std::filesystem::path m_dir;
    testsupport::HttpTestServer server;
    eng::Web web{eng::WebOptions{.connectTimeoutMs = 2000, .timeoutMs = 5000}};
};
