#pragma once
// Runs the game's program through the shell, so `args` may redirect its
// standard error, and returns what it wrote to standard output and how it
// ended (-1: it could not start or did not exit by itself).
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testsupport {

struct ProgramRun {
    int code = -1;
    std::string out;  // standard output only
};

inline ProgramRun runProgram(const std::string& args) {
    ProgramRun r;
    const std::string cmd = std::string(TR_PROGRAM) + " " + args;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testsupport
