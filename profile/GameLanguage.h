#pragma once

#include <string>

// The languages the game speaks, named by their folder in the asset pack
// ("lang/zh", "lang/en"; see tide::ResourceReader). Chinese is the game's
// own: every text and every picture with words exists in it, and English
// falls back to it where it has no text of its own.
namespace GameLanguage {

inline constexpr const char kChinese[] = "zh";
inline constexpr const char kEnglish[] = "en";
// The language whose texts stand in for missing ones.
inline constexpr const char* kBase = kChinese;

// True for "zh" and "en".
bool isKnown(const std::string& code);

// Makes `code` the language of the running engine's resources, unless the
// resources already have one and `onlyIfUnset` is true. Main thread, with
// an engine running.
void use(const std::string& code, bool onlyIfUnset = false);

}  // namespace GameLanguage
