// Every test of the game's layers runs in a game of its own: what one test leaves in the game
// (a count, an option, a page) cannot reach the next, in whatever order they run. A test that
// starts the app's run gets the app's own game on top of this one for as long as it runs.
#include "framework/GameContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class FreshGamePerTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { m_scope = std::make_unique<fw::GameScope>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { m_scope.reset(); }
    std::unique_ptr<fw::GameScope> m_scope;
};

const bool kInstalled = []
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGamePerTest);
    return true;
}();

} // namespace
