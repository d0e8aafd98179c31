#include "windows/CrashWindowControl.h"

// Completed by the crash window's issue; nothing carries this component yet.
void CrashWindowControl::CrashNow() {}
void CrashWindowControl::WaveOn() {}
