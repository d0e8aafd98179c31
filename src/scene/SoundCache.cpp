/*
 * Keeps generated samples on disk, one file per tune: a fixed header followed by raw floats. save
 * and load share the header layout, the checksum and pathOf, and all paths hang on one
 * process-wide directory string; while that is empty, load reports a miss and save does nothing.
 */
#include "scene/SoundCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace scene::sounds {

namespace {

constexpr char kMagic[8] = {'T', 'R', 'T', 'U', 'N', 'E', '0', '1'};

// Written as raw memory, 32 bytes in the machine's own byte order. A tune of 3 samples makes a
// file of 32 + 3 * 4 = 44 bytes.
struct Header {
    char magic[8];
    std::uint64_t fingerprint;
    std::uint64_t frames;
    std::uint64_t checksum;
};

// Works on the bit patterns, so even 0.0 and -0.0 count as different. Each step feeds the next, so
// the order of samples matters too.
std::uint64_t checksumOf(const std::vector<float>& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (float v : s) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

// The environment is read once, on first use; later changes to it have no effect.
std::string& directory() {
    static std::string dir = defaultCacheDirectory();
    return dir;
}

}  // namespace

std::string defaultCacheDirectory() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/tarmac-run";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/tarmac-run";
    return std::string();
}

void setCacheDirectory(const std::string& dir) { directory() = dir; }
const std::string& cacheDirectory() { return directory(); }

namespace cache {

std::string pathOf(const std::string& name) {
    return directory().empty() ? std::string() : directory() + "/" + name + ".tune";
}

bool load(const std::string& name, std::uint64_t fingerprint, std::size_t frames, std::vector<float>& out) {
    const std::string path = pathOf(name);
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    Header h{};
    std::vector<float> s;
    // The frame count is checked before the resize, so the buffer's size comes from the caller,
    // never from a damaged file.
    bool ok = std::fread(&h, sizeof h, 1, f) == 1 && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
              h.fingerprint == fingerprint && h.frames == frames;
    if (ok) {
        s.resize(frames);
        // The read past the end must fail: a file with extra bytes is refused.
        ok = std::fread(s.data(), sizeof(float), frames, f) == frames && std::fgetc(f) == EOF &&
             checksumOf(s) == h.checksum;
    }
    std::fclose(f);
    if (!ok) return false;
    // Reached only after every check, so out is untouched on a miss.
    out = std::move(s);
    return true;
}

void save(const std::string& name, std::uint64_t fingerprint, const std::vector<float>& samples) {
    const std::string path = pathOf(name);
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(directory(), ec);
    // Written beside and renamed over: a reader never sees half a file.
    const std::string part = path + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.fingerprint = fingerprint;
    h.frames = samples.size();
    h.checksum = checksumOf(samples);
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 &&
              std::fwrite(samples.data(), sizeof(float), samples.size(), f) == samples.size();
    // fclose comes first so that it runs even after a failed write; it also flushes, and can
    // itself report a full disk.
    ok = std::fclose(f) == 0 && ok;
    if (ok) std::filesystem::rename(part, path, ec);
    // rename has reset ec by now, so an earlier error from create_directories does not count here.
    if (!ok || ec) std::filesystem::remove(part, ec);
}

}  // namespace cache

}  // namespace scene::sounds
