// Automation scripts: one command a line, '#' starts a comment. Checked whole before it runs.
#pragma once

#include <string>
#include <vector>

struct ScriptCommand
{
    enum class Kind
    {
        Frames,     // frames N
        Wait,       // wait SECONDS
        Touch,      // touch down|move|up ID X Y
        Wheel,      // wheel X Y NOTCHES   (screen pixels; NOTCHES > 0 turns away from the user)
        Swipe,      // swipe X1 Y1 X2 Y2 [SECONDS]   (world points)
        Press,      // press NAME
        Scene,      // scene NAME
        State,      // state
        Screenshot, // screenshot FILE
        Video,      // video hint|revive   (a rewarded video for that position; text holds it)
        Back,       // back   (the device back key: Escape on a desktop)
    };
    Kind kind = Kind::State;
    int line = 0;
    long count = 0;
    float seconds = 0;
    int phase = 0; // 0 down, 1 move, 2 up
    int id = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;
};

struct ScriptParse
{
    std::vector<ScriptCommand> commands;
    std::string error; // "line N: ..." when the script is wrong
};

ScriptParse ParseScript(const std::string& text);
