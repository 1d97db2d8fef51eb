#pragma once

#include <string>

// The language the desktop game speaks, and what decided it, for the one
// line the host logs about it.
struct DesktopLanguage {
    std::string code;    // GameLanguage::kChinese or kEnglish
    std::string reason;  // "--lang", "LANG=en_US.UTF-8", "no locale set"
};

// `option` (the value of --lang, "zh" or "en", already checked) wins when
// given; otherwise the system locale decides through its variables in the
// order the C library reads them for messages: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty. "zh..." is Chinese,
// anything else (also "C", or none set) is English.
DesktopLanguage chooseDesktopLanguage(const std::string& option, const char* lcAll,
                                      const char* lcMessages, const char* lang);
// The same with the variables of this process's environment.
DesktopLanguage chooseDesktopLanguage(const std::string& option);
