// What the player answered in a message box: the meaning of the button pressed. INVALID also
// marks a button that is not used.
#pragma once

namespace game
{

enum class MessageResult
{
    INVALID = -1,
    YES = 0,
    NO,
    OK,
    CANCEL,
    QUIT,
    CONTINUE,
    RETRY,
    LATER,
    RATE,
    WATCH,
    COUNT,
};

// The localisation tag of a button's label ("MB_YES" ...); empty for INVALID and COUNT.
const char* MessageResultTag(MessageResult r);
// "YES", "CANCEL" ... for the log.
const char* MessageResultName(MessageResult r);

} // namespace game
