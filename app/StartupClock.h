// Times the steps from process start to the first presented frame (the --verbose log).
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

class StartupClock
{
  public:
    static StartupClock& Get();

    // Starts the clock; called first thing in main(). Also reads how long the process had been
    // running before that (loading and linking), from the kernel's record of its start.
    void Begin();
    // Ends a step: its time is what passed since the previous step ended (or since Begin).
    void Mark(std::string_view step);

    struct Step
    {
        std::string name;
        double ms = 0;      // this step alone
        double totalMs = 0; // from process start to the end of this step
    };
    const std::vector<Step>& steps() const { return m_steps; }
    // One line per step, ready to print.
    std::string Report() const;
    // The line of one step.
    static std::string Line(const Step& s);

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_begin{}, m_last{};
    double m_beforeMainMs = -1; // process start to Begin(); negative when the kernel's record is unreadable
    std::vector<Step> m_steps;
};
