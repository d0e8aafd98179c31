#pragma once
// Outside text (a script line, a flag's value) quoted back in an error
// message: short, so a huge line cannot flood the terminal, and escaped, so
// control bytes never reach it raw.
#include <cstddef>
#include <string>
#include <string_view>

namespace app {

inline std::string excerpt(std::string_view s, std::size_t limit = 60) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    const std::size_t n = s.size() < limit ? s.size() : limit;
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7f) {
            // Bytes past ASCII too: a UTF-8 C1 control (0xC2 0x9B) is a terminal escape.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    if (n < s.size()) out += "... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

}  // namespace app
