/*
 * Picks the game's language from the option or else the locale variables, and records which of
 * them decided.
 */
#include "DesktopLanguage.h"

#include <cstdlib>

#include "profile/GameLanguage.h"

DesktopLanguage chooseDesktopLanguage(const std::string& option, const char* lcAll,
                                      const char* lcMessages, const char* lang) {
    if (!option.empty()) return {option, "--lang"};
    const struct {
        const char* name;
        const char* value;
    } variables[] = {{"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
    for (const auto& variable : variables) {
        if (!variable.value || !*variable.value) continue;
        const std::string value = variable.value;
        // The first variable with a value decides alone: LC_ALL=C gives English even when LANG is
        // zh_CN.UTF-8. rfind from position 0 matches "zh" at the start only.
        return {value.rfind("zh", 0) == 0 ? GameLanguage::kChinese : GameLanguage::kEnglish,
                std::string(variable.name) + "=" + value};
    }
    return {GameLanguage::kEnglish, "no locale set"};
}

DesktopLanguage chooseDesktopLanguage(const std::string& option) {
    return chooseDesktopLanguage(option, std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                 std::getenv("LANG"));
}
