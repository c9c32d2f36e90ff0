// The game application: window or headless surface, the frame loop, automation scripts.
#pragma once

#include "app/CommandLine.h"

#include <iosfwd>

// Runs the game with the given options; returns the process exit code.
int RunApp(const Options& options, std::ostream& out, std::ostream& err);
