/*
 * Stores samples as one file per name: a fixed header, then the raw floats in the machine's own
 * byte order. The Reader checks the header on construction, step() reads and sums the samples
 * slice by slice, and take() hands them over only after the last slice passed. load() drives a
 * Reader through in one go, and save() writes the layout the Reader expects. Both get their path
 * from one shared directory string; while it is empty, nothing is read or written.
 */
#include "scene/SoundCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace scene::sounds {

namespace {

constexpr char kMagic[8] = {'T', 'R', 'T', 'U', 'N', 'E', '0', '1'};

// Four fields of eight bytes, so there is no padding and the struct can be written and read whole.
struct Header {
    char magic[8];
    std::uint64_t fingerprint;
    std::uint64_t frames;
    std::uint64_t checksum;
};

constexpr std::uint64_t kChecksumStart = 1469598103934665603ull;

// Works on each float's bit pattern. Passing the previous result as `h` continues the sum, so
// slices give the same value as one pass.
std::uint64_t checksumOf(const float* s, std::size_t n, std::uint64_t h = kChecksumStart) {
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &s[i], sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

// The environment is read at the first call only; later changes to it have no effect.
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

Reader::Reader(const std::string& name, std::uint64_t fingerprint, std::size_t frames) {
    const std::string path = pathOf(name);
    if (path.empty()) return;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return;
    Header h{};
    if (std::fread(&h, sizeof h, 1, file_) != 1 || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.fingerprint != fingerprint || h.frames != frames) {
        finish(false);
        return;
    }
    checksum_ = h.checksum;
    sum_ = kChecksumStart;
    samples_.resize(frames);
}

Reader::~Reader() {
    if (file_) std::fclose(file_);
}

void Reader::finish(bool ok) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    ok_ = ok;
    if (!ok) samples_ = {};
}

// With 10 samples and steps of 4, it reads 4, 4 and 2, returning false, false, true. True means
// over, not successful.
bool Reader::step(std::size_t samples) {
    if (!file_) return true;
    const std::size_t n = std::min(samples, samples_.size() - read_);
    if (std::fread(samples_.data() + read_, sizeof(float), n, file_) != n) {
        finish(false);
        return true;
    }
    sum_ = checksumOf(samples_.data() + read_, n, sum_);
    read_ += n;
    if (read_ < samples_.size()) return false;
    // The extra fgetc rejects a file with bytes beyond the expected samples.
    finish(std::fgetc(file_) == EOF && sum_ == checksum_);
    return true;
}

// Gives the samples once; a second call returns false.
bool Reader::take(std::vector<float>& out) {
    if (!ok_) return false;
    out = std::move(samples_);
    ok_ = false;
    return true;
}

bool load(const std::string& name, std::uint64_t fingerprint, std::size_t frames, std::vector<float>& out) {
    Reader r(name, fingerprint, frames);
    while (!r.step(frames)) {
    }
    return r.take(out);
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
    h.checksum = checksumOf(samples.data(), samples.size());
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 &&
              std::fwrite(samples.data(), sizeof(float), samples.size(), f) == samples.size();
    // Buffered data may fail to reach the disk only at closing, so the close counts too and comes
    // before the rename.
    ok = std::fclose(f) == 0 && ok;
    if (ok) std::filesystem::rename(part, path, ec);
    if (!ok || ec) std::filesystem::remove(part, ec);
}

}  // namespace cache

}  // namespace scene::sounds
