/*
 * Keeps lines in memory while capture is on and prints them unless quiet; contains() searches only
 * what was captured.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace eng {

void Log::line(const std::string& text) {
    if (capture_) captured_.push_back(text);
    if (quiet_) return;
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
}

bool Log::contains(const std::string& part) const {
    for (auto& l : captured_)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace eng
