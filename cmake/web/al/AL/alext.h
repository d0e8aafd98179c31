#pragma once
// The few OpenAL Soft extension names the sound device asks about. The
// browser's OpenAL (emscripten's, over Web Audio) ships no alext.h and offers
// none of these extensions, so they only have to compile: the device sees
// them missing at run time and takes its plain path.
#include <AL/alc.h>

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406
#define ALC_CONNECTED 0x313

typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar* deviceName);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice* device, ALCvoid* buffer, ALCsizei samples);
