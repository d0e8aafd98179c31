#pragma once
// Made music kept from one launch to the next in the user's cache directory,
// so that later launches play it at once instead of making it again.
//
// A file holds one tune's samples exactly as they were made, with the
// fingerprint of what made them (the score and the synthesiser's version)
// and a checksum of the samples; a file that does not match in every
// respect is ignored and made again. Losing the cache loses nothing.

#include <cstdint>
#include <string>
#include <vector>

namespace scene::sounds {

// $XDG_CACHE_HOME/tarmac-run, else ~/.cache/tarmac-run; empty: no cache.
std::string defaultCacheDirectory();
// Where tunes are kept from now on (empty: nowhere). Default: the above.
void setCacheDirectory(const std::string& dir);
const std::string& cacheDirectory();

namespace cache {
// The samples of `name` if the cache holds a sound copy made by `fingerprint`
// with `frames` samples.
bool load(const std::string& name, std::uint64_t fingerprint, std::size_t frames, std::vector<float>& out);
// Best effort: a cache that cannot be written is left alone.
void save(const std::string& name, std::uint64_t fingerprint, const std::vector<float>& samples);
std::string pathOf(const std::string& name);
}  // namespace cache

}  // namespace scene::sounds
