/*
 * Turns a tree of report values into one line of compact JSON by appending to a single string.
 * toJson starts with the outer object; writeObject and write then call each other down through
 * nested objects and lists, while strings and reals have writers of their own. Fields come out in
 * the order of the vector, and a key added twice is written twice.
 */
#include "scene/Report.h"

#include <cmath>
#include <cstdio>

namespace scene {

namespace {

void writeString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                // c is unsigned, so UTF-8 bytes from 0x80 up are not taken for control characters
                // and pass through unchanged.
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void writeReal(std::string& out, double d) {
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", d);
    std::string s = buf;
    // Trim trailing zeros but keep one digit after the point.
    while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
    // A tiny negative such as -0.0000001 prints as -0.000000 and is trimmed to -0.0, so this test
    // must follow the trimming.
    if (s == "-0.0") s = "0.0";
    out += s;
}

// Declared ahead because writeObject and write call each other.
void write(std::string& out, const ReportValue& v);

void writeObject(std::string& out, const ReportObject& o) {
    out += '{';
    bool first = true;
    for (auto& [k, v] : o) {
        if (!first) out += ',';
        first = false;
        writeString(out, k);
        out += ':';
        write(out, v);
    }
    out += '}';
}

void write(std::string& out, const ReportValue& v) {
    if (auto* i = std::get_if<std::int64_t>(&v.v)) {
        out += std::to_string(*i);
    } else if (auto* u = std::get_if<std::uint64_t>(&v.v)) {
        out += std::to_string(*u);
    } else if (auto* d = std::get_if<double>(&v.v)) {
        writeReal(out, *d);
    } else if (auto* s = std::get_if<std::string>(&v.v)) {
        writeString(out, *s);
    } else if (auto* b = std::get_if<bool>(&v.v)) {
        out += *b ? "true" : "false";
    } else if (auto* l = std::get_if<ReportList>(&v.v)) {
        out += '[';
        for (std::size_t n = 0; n < l->size(); ++n) {
            if (n) out += ',';
            write(out, (*l)[n]);
        }
        out += ']';
    } else {
        writeObject(out, std::get<ReportObject>(v.v));
    }
}

}  // namespace

std::string toJson(const ReportObject& o) {
    std::string out;
    writeObject(out, o);
    return out;
}

}  // namespace scene
