#pragma once
// Made music kept from one launch to the next in the user's cache directory,
// so that later launches play it at once instead of making it again.
//
// A file holds one tune's samples exactly as they were made, with the
// fingerprint of what made them (the score and the synthesiser's version)
// and a checksum of the samples; a file that does not match in every
// respect is ignored and made again. Losing the cache loses nothing.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace scene::sounds {

// $XDG_CACHE_HOME/tarmac-run, else ~/.cache/tarmac-run; empty: no cache.
std::string defaultCacheDirectory();
// Where tunes are kept from now on (empty: nowhere). Default: the above.
void setCacheDirectory(const std::string& dir);
const std::string& cacheDirectory();

// One tune readied a frame's share at a time: the kept copy read if it
// matches, else the tune made and kept for the next launch. Call it until it
// says true; `out` then holds the samples.
std::function<bool(std::vector<float>&)> keptOrMadeTune(const std::string& name);

namespace cache {
// The samples of `name` if the cache holds a sound copy made by `fingerprint`
// with `frames` samples.
bool load(const std::string& name, std::uint64_t fingerprint, std::size_t frames, std::vector<float>& out);
// The same, read a piece at a time (a tune is 8 MB): step() reads up to
// `samples` more and says whether the reading is over; then take() gives
// the samples, or nothing when the copy did not match in every respect.
class Reader {
public:
    Reader(const std::string& name, std::uint64_t fingerprint, std::size_t frames);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    bool step(std::size_t samples);
    bool take(std::vector<float>& out);

private:
    std::FILE* file_ = nullptr;
    std::uint64_t checksum_ = 0;  // what the header says
    std::uint64_t sum_ = 0;       // of what was read so far
    std::vector<float> samples_;
    std::size_t read_ = 0;
    bool ok_ = false;
    void finish(bool ok);
};
// Best effort: a cache that cannot be written is left alone.
void save(const std::string& name, std::uint64_t fingerprint, const std::vector<float>& samples);
std::string pathOf(const std::string& name);
}  // namespace cache

}  // namespace scene::sounds
