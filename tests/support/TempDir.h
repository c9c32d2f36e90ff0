// A temporary folder of a test's own, made fresh under the system's temporary folder with a
// unique name: another test run on the same machine, or the same test run again, never shares it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

namespace testsupport
{

// "tovara-<tag>-XXXXXX" made by mkdtemp; empty when it cannot be made.
inline std::filesystem::path MakeTempDir(std::string_view tag)
{
    std::string path = (std::filesystem::temp_directory_path() / ("tovara-" + std::string(tag) + "-XXXXXX")).string();
    return ::mkdtemp(path.data()) ? std::filesystem::path(path) : std::filesystem::path();
}

} // namespace testsupport
