// The browser's OpenAL (emscripten's, on Web Audio) has no extension header; the one extension
// the game asks for by name (pausing the device) is reported absent there, so only its type is
// needed here.
#pragma once

#include <AL/alc.h>

typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice* device);
