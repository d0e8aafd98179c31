#pragma once
// Multicast event: subscribers run in the order they were added.
//
// A copy of an event starts empty: a copied template must not call back into
// the subscribers of the object it was copied from.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Token add(Handler h) {
        const Token t = ++lastToken_;
        subs_.push_back({t, std::move(h)});
        return t;
    }

    void remove(Token t) {
        for (auto it = subs_.begin(); it != subs_.end(); ++it) {
            if (it->token == t) {
                subs_.erase(it);
                return;
            }
        }
    }

    // A handler may add or remove subscribers while the event runs; the
    // snapshot keeps the iteration well defined.
    void invoke(Args... args) const {
        if (subs_.empty()) return;
        if (subs_.size() == 1) {
            auto h = subs_.front().handler;
            h(args...);
            return;
        }
        auto snapshot = subs_;
        for (auto& s : snapshot) s.handler(args...);
    }

    std::size_t size() const { return subs_.size(); }
    bool empty() const { return subs_.empty(); }
    void clear() { subs_.clear(); }

private:
    struct Sub {
        Token token;
        Handler handler;
    };
    std::vector<Sub> subs_;
    Token lastToken_ = 0;
};

}  // namespace eng
