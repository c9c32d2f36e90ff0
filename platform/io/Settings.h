// Stored settings: small values (int, float or string) under string keys, kept in one JSON
// file in the data folder and read with a default. Setters change memory and mark the store
// dirty; Flush() (called once per frame by the app) or Save() writes the file atomically.
// After a failed write (a full disk) Flush tries again on the next change, or once a delay has
// passed that doubles with every failure, not every frame.
#pragma once

#include "platform/io/FileSystem.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng
{

class Settings
{
  public:
    static constexpr const char* FILE_NAME = "settings.json";

    // The process's store, over DataDir() as it is at first use; after SetDataDir changes the
    // folder later, call SetFolder(DataDir()).
    static Settings& Get();

    // A store over a folder of its own (tests, tools). Reads the file at once.
    explicit Settings(std::string folder);
    ~Settings(); // writes pending changes
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Writes pending changes to the current folder, then switches to another folder and reads it.
    void SetFolder(std::string folder);
    std::string FilePath() const;

    // A value of another type than asked for counts as missing.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value); // not-a-number and infinities are refused
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;

    // A value for this run only (the command line's --set KEY=VALUE): reads of the key give it,
    // converted to the type asked for (a text that is not such a number reads as the default),
    // whatever is stored; writes still change the stored value, and the file never sees it.
    void SetOverride(std::string_view key, std::string_view value);
    void ClearOverrides();
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when something changed since the last write; cheap otherwise. After a
    // failed write nothing is tried until the next change or the retry time, unless
    // `evenWhileWaiting` (the last flush before the app ends).
    IoResult Flush(bool evenWhileWaiting = false);
    // Writes the file now.
    IoResult Save();
    // Drops the values in memory, pending changes included, and reads the file again.
    void Reload();

    using Clock = std::chrono::steady_clock;
    // The first wait after a failed write, and the longest one.
    static constexpr Clock::duration kFirstRetryDelay = std::chrono::seconds(2);
    static constexpr Clock::duration kLongestRetryDelay = std::chrono::seconds(64);
    // Where the retry waits read the time (tests move it by hand); empty: the steady clock.
    void SetClock(std::function<Clock::time_point()> now);

  private:
    using Value = std::variant<int, float, std::string>;

    bool Set(std::string_view key, Value value);
    void LoadLocked();
    IoResult SaveLocked();

    mutable std::mutex m_mutex;
    std::string m_folder;
    std::map<std::string, Value, std::less<>> m_values;
    std::map<std::string, std::string, std::less<>> m_overrides;
    bool m_dirty = false;
    // After a failed write: not before this time, unless something changes first.
    std::optional<Clock::time_point> m_retryAt;
    Clock::duration m_retryDelay = kFirstRetryDelay;
    std::function<Clock::time_point()> m_now;
};

} // namespace eng
