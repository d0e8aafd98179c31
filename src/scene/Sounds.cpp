// Placeholder sounds: a short silent clip under every name until the real ones land.
#include "scene/Sounds.h"

#include <map>

namespace scene::sounds {

eng::ClipPtr clip(const std::string& name) {
    static std::map<std::string, eng::ClipPtr> all;
    auto& c = all[name];
    if (!c) {
        auto made = std::make_shared<eng::AudioClip>();
        made->name = name;
        made->samples.assign(4410, 0.0f);
        c = made;
    }
    return c;
}

}  // namespace scene::sounds
