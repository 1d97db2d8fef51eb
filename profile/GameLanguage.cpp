/*
 * Checks language codes and sets the engine's resource language; with onlyIfUnset, a language that
 * is not empty is kept.
 */
#include "profile/GameLanguage.h"

#include "engine/core/Engine.h"

namespace GameLanguage {

bool isKnown(const std::string& code) {
    return code == kChinese || code == kEnglish;
}

void use(const std::string& code, bool onlyIfUnset) {
    tide::ResourceReader& resources = tide::Engine::get().resources();
    if (onlyIfUnset && !resources.language().empty()) return;
    resources.setLanguage(code);
}

}  // namespace GameLanguage
