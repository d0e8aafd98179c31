#pragma once
// A saved integer that a component looks at every frame. The store stays the
// truth and is written as before; the value is looked up again only when the
// store has changed since the last look (every change in memory, however it
// was made, moves the store's write count).
#include "platform/core/KeyValueStore.h"

#include <cstdint>
#include <string>

namespace eng {

class KeptInt {
public:
    explicit KeptInt(std::string key) : key_(std::move(key)) {}

    bool exists(const KeyValueStore& s) {
        look(s);
        return exists_;
    }
    // As KeyValueStore::getInt: 0 when absent or not an integer.
    std::int32_t get(const KeyValueStore& s) {
        look(s);
        return value_;
    }

private:
    void look(const KeyValueStore& s) {
        if (&s == store_ && s.writeCount() == seen_) return;
        store_ = &s;
        seen_ = s.writeCount();
        exists_ = s.exists(key_);
        value_ = s.getInt(key_);
    }

    std::string key_;
    const KeyValueStore* store_ = nullptr;
    std::uint64_t seen_ = 0;
    bool exists_ = false;
    std::int32_t value_ = 0;
};

}  // namespace eng
