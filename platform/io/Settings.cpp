/*
 * Keeps typed values in a map in memory and mirrors them to a JSON file: setters and deletions
 * change the map and set m_dirty, SaveLocked writes the whole map, and LoadLocked replaces it from
 * the file. Overrides live in a second map that reads consult first and saving ignores. The public
 * methods guard this state with m_mutex, which is not recursive, so LoadLocked and SaveLocked
 * expect their caller to hold it. Both also log while it is held, so a log sink must not call back
 * into the same store.
 */
#include "platform/io/Settings.h"

#include "platform/io/IoLog.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace eng
{
namespace
{
bool ValidKey(std::string_view key, const char* op)
{
    if (!key.empty())
        return true;
    IoLog(std::string("settings: ") + op + " with an empty key ignored");
    return false;
}

// The double whose shortest decimal form is the float's, so the file reads "0.1" for 0.1f and
// the value comes back as the same float.
double FloatForJson(float f)
{
    // Converting 0.1f straight to double would put 0.10000000149011612 in the file. The last byte
    // of the buffer is held back for the terminator that strtod needs.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}
} // namespace

Settings& Settings::Get()
{
    static Settings settings(DataDir());
    return settings;
}

Settings::Settings(std::string folder) : m_folder(std::move(folder))
{
    std::lock_guard lock(m_mutex);
    LoadLocked();
}

Settings::~Settings() { Flush(true); }

void Settings::SetFolder(std::string folder)
{
    std::lock_guard lock(m_mutex);
    // The save has to come before m_folder changes, or the old folder's values would land in the
    // new folder's file. LoadLocked then clears them from memory.
    if (m_dirty)
        SaveLocked();
    m_folder = std::move(folder);
    LoadLocked();
}

std::string Settings::FilePath() const
{
    std::lock_guard lock(m_mutex);
    return (std::filesystem::path(m_folder) / FILE_NAME).string();
}

int Settings::GetInt(std::string_view key, int def) const
{
    std::lock_guard lock(m_mutex);
    if (auto o = m_overrides.find(key); o != m_overrides.end())
    {
        int v = 0;
        const char* end = o->second.data() + o->second.size();
        auto [p, ec] = std::from_chars(o->second.data(), end, v);
        // The whole text must be a number within int's range: "12" gives 12, while "12px" leaves p
        // short of the end. Such a text gives def, not the stored value.
        return ec == std::errc{} && p == end ? v : def;
    }
    auto it = m_values.find(key);
    if (it == m_values.end() || !std::holds_alternative<int>(it->second))
        return def;
    return std::get<int>(it->second);
}

float Settings::GetFloat(std::string_view key, float def) const
{
    std::lock_guard lock(m_mutex);
    if (auto o = m_overrides.find(key); o != m_overrides.end())
    {
        float v = 0;
        const char* end = o->second.data() + o->second.size();
        auto [p, ec] = std::from_chars(o->second.data(), end, v);
        // from_chars also accepts "inf" and "nan", so the finite check is needed to keep them from
        // callers, as SetFloat does for stored values.
        return ec == std::errc{} && p == end && std::isfinite(v) ? v : def;
    }
    auto it = m_values.find(key);
    // Nothing is converted between types: a 1 typed into the file loads as an int and reads here
    // as def, while 1.0 loads as a float.
    if (it == m_values.end() || !std::holds_alternative<float>(it->second))
        return def;
    return std::get<float>(it->second);
}

std::string Settings::GetString(std::string_view key, std::string_view def) const
{
    std::lock_guard lock(m_mutex);
    if (auto o = m_overrides.find(key); o != m_overrides.end())
        return o->second;
    auto it = m_values.find(key);
    if (it == m_values.end() || !std::holds_alternative<std::string>(it->second))
        return std::string(def);
    return std::get<std::string>(it->second);
}

void Settings::SetInt(std::string_view key, int value)
{
    if (ValidKey(key, "SetInt"))
        Set(key, value);
}

void Settings::SetFloat(std::string_view key, float value)
{
    if (!ValidKey(key, "SetFloat"))
        return;
    // NaN is unequal even to itself, so Set would see a change on each call and keep the store
    // dirty. JSON also has no number form for NaN or infinity.
    if (!std::isfinite(value))
    {
        IoLog("settings: SetFloat(" + std::string(key) + ") with a value that is not finite ignored");
        return;
    }
    Set(key, value);
}

void Settings::SetString(std::string_view key, std::string_view value)
{
    if (ValidKey(key, "SetString"))
        Set(key, std::string(value));
}

bool Settings::Set(std::string_view key, Value value)
{
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it != m_values.end())
    {
        // Variant equality compares the type as well as the value, so int 1 replaces float 1.0.
        // Storing an equal value again leaves m_dirty alone and so costs no write.
        if (it->second == value)
            return false;
        it->second = std::move(value);
    }
    else
    {
        m_values.emplace(std::string(key), std::move(value));
    }
    m_dirty = true;
    m_retryAt.reset(); // a change is worth another try at once
    return true;
}

bool Settings::HasKey(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    return m_overrides.find(key) != m_overrides.end() || m_values.find(key) != m_values.end();
}

void Settings::SetOverride(std::string_view key, std::string_view value)
{
    if (!ValidKey(key, "SetOverride"))
        return;
    std::lock_guard lock(m_mutex);
    m_overrides[std::string(key)] = std::string(value);
}

void Settings::ClearOverrides()
{
    std::lock_guard lock(m_mutex);
    m_overrides.clear();
}

// Removes the stored value only; an override of the same key stays and is still what the getters
// return.
void Settings::DeleteKey(std::string_view key)
{
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end())
        return;
    m_values.erase(it);
    m_dirty = true;
    m_retryAt.reset();
}

void Settings::DeleteAll()
{
    std::lock_guard lock(m_mutex);
    if (m_values.empty())
        return;
    m_values.clear();
    m_dirty = true;
    m_retryAt.reset();
}

IoResult Settings::Flush(bool evenWhileWaiting)
{
    std::lock_guard lock(m_mutex);
    if (!m_dirty)
        return IoResult{};
    // Only the passing of time is checked here, because a real change has already reset m_retryAt
    // and lets the next Flush through. m_now runs under m_mutex, so it must not call this store.
    if (m_retryAt && !evenWhileWaiting && (m_now ? m_now() : Clock::now()) < *m_retryAt)
        return IoResult::Fail("settings: not written yet, the last write failed");
    return SaveLocked();
}

void Settings::SetClock(std::function<Clock::time_point()> now)
{
    std::lock_guard lock(m_mutex);
    m_now = std::move(now);
}

// Writes even when nothing has changed or a retry wait is still running.
IoResult Settings::Save()
{
    std::lock_guard lock(m_mutex);
    return SaveLocked();
}

// Overrides survive this, since LoadLocked resets only the stored values and the write state.
void Settings::Reload()
{
    std::lock_guard lock(m_mutex);
    LoadLocked();
}

IoResult Settings::SaveLocked()
{
    // Starting from an object matters when there are no settings: the file then holds {}. A
    // default json value would be written as null, which LoadLocked rejects and moves aside.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : m_values)
    {
        if (const int* i = std::get_if<int>(&value))
            doc[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            doc[key] = FloatForJson(*f);
        else
            doc[key] = std::get<std::string>(value);
    }
    // Invalid UTF-8 in a stored string is replaced rather than refused, so one bad value
    // cannot stop every other setting from being saved.
    const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::string path = (std::filesystem::path(m_folder) / FILE_NAME).string();
    IoResult r = WriteAtomic(path, text);
    if (r)
    {
        m_dirty = false;
        m_retryAt.reset();
        m_retryDelay = kFirstRetryDelay;
        return r;
    }
    // Stays dirty: tried again on the next change, or after a wait that grows while it fails.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_retryDelay).count();
    IoLog("settings: " + r.error + "; tried again on the next change or in " + std::to_string(seconds) + " s",
          IoLogKind::Failure);
    // The wait used is the one just logged, and the doubled one is kept for the next failure: 2,
    // 4, 8, 16, 32 and 64 seconds, then 64 each time until a write succeeds.
    m_retryAt = (m_now ? m_now() : Clock::now()) + m_retryDelay;
    m_retryDelay = std::min(m_retryDelay * 2, kLongestRetryDelay);
    return r;
}

void Settings::LoadLocked()
{
    m_values.clear();
    // Memory starts empty and clean whichever way the load ends, so loading alone does not make
    // Flush write.
    m_dirty = false;
    m_retryAt.reset();
    m_retryDelay = kFirstRetryDelay;
    const std::string path = (std::filesystem::path(m_folder) / FILE_NAME).string();
    if (!Exists(path))
        return;

    std::string text;
    if (IoResult r = ReadText(path, text); !r)
    {
        IoLog("settings: " + r.error + "; starting with no stored settings");
        return;
    }
    // With exceptions turned off, malformed text comes back as a discarded value. Valid JSON with
    // another top level, such as an array, is turned away by the second test.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        std::string backup;
        // Left under its own name, the unreadable file would be replaced by the next save.
        IoResult moved = MoveAside(path, &backup);
        IoLog("settings: " + path + " is not a settings file; starting with no stored settings" +
              (moved ? ", the file is kept as " + backup : ", and it could not be moved aside: " + moved.error));
        return;
    }
    for (const auto& [key, value] : doc.items())
    {
        if (key.empty())
            continue;
        // The parser holds non-negative integers as unsigned 64-bit values, so they are capped
        // before the cast to a signed type. Without the cap 18446744073709551615 would become -1
        // and pass the range test. A value such as 3000000000 fails that test and goes on to the
        // log line at the end of the loop.
        if (value.is_number_integer())
        {
            // Integers outside int's range cannot have been written by this store.
            const auto wide =
                value.is_number_unsigned()
                    ? static_cast<long long>(std::min<std::uint64_t>(value.get<std::uint64_t>(), LLONG_MAX))
                    : value.get<long long>();
            if (wide >= INT_MIN && wide <= INT_MAX)
            {
                m_values.emplace(key, static_cast<int>(wide));
                continue;
            }
        }
        else if (value.is_number_float())
        {
            const float f = static_cast<float>(value.get<double>());
            if (std::isfinite(f))
            {
                m_values.emplace(key, f);
                continue;
            }
        }
        else if (value.is_string())
        {
            m_values.emplace(key, value.get<std::string>());
            continue;
        }
        // Booleans, nulls, arrays, objects and integers too large for int end up here. They are
        // not in m_values, so the next save writes the file without them.
        IoLog("settings: value of \"" + key + "\" in " + path + " is not an int, float or string; ignored");
    }
}

} // namespace eng
