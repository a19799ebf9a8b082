/*
 * Keeps one shared post-effect profile for the whole process and looks it up by path.
 */
#include "platform/effects/post_profile.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace lh {

namespace {
// The game ships one profile.
std::shared_ptr<PostProfile>& DefaultProfile() {
    static auto profile = std::make_shared<PostProfile>();
    return profile;
}
}  // namespace

std::shared_ptr<PostProfile> PostProfile::Load(std::string_view path) {
    if (path == "PostProfile") return DefaultProfile();
    Log::Error("PostProfile: no post-effect profile at \"" + std::string(path) + "\"");
    return nullptr;
}

// Assigns into the existing object, so cameras already holding the pointer see the defaults too.
void PostProfile::ResetAll() { *DefaultProfile() = PostProfile{}; }

}  // namespace lh
