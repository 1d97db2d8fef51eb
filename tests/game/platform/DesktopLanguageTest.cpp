/*
 * Checks how the desktop program picks between Chinese and English. chooseDesktopLanguage takes
 * the option's word and the three locale values as arguments, so no test here has to change the
 * environment.
 */
#include "hosts/desktop/DesktopLanguage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The locale table: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty decides; Chinese for "zh...", English for everything else.
TEST(DesktopLanguage, TheLocaleVariablesDecideInTheirOrder) {
    // nullptr is a variable that is not set, "" one set to nothing, and both are passed over: {"",
    // "", "zh_CN.UTF-8"} is decided by LANG. A non-empty value ends the search even when it is not
    // Chinese, so LC_ALL=C gives en over two zh_CN values. The ZH_CN row pins that case matters.
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
        const char* reason;
    } cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", "zh", "LANG=zh_CN.UTF-8"},
        {nullptr, nullptr, "zh_TW.Big5", "zh", "LANG=zh_TW.Big5"},
        {nullptr, nullptr, "zh", "zh", "LANG=zh"},
        {nullptr, nullptr, "en_US.UTF-8", "en", "LANG=en_US.UTF-8"},
        {nullptr, nullptr, "de_DE.UTF-8", "en", "LANG=de_DE.UTF-8"},
        {nullptr, nullptr, "C.UTF-8", "en", "LANG=C.UTF-8"},
        {nullptr, nullptr, "POSIX", "en", "LANG=POSIX"},
        {nullptr, nullptr, nullptr, "en", "no locale set"},
        {"", "", "", "en", "no locale set"},
        {"", "", "zh_CN.UTF-8", "zh", "LANG=zh_CN.UTF-8"},
        {nullptr, "zh_HK.UTF-8", "en_GB.UTF-8", "zh", "LC_MESSAGES=zh_HK.UTF-8"},
        {nullptr, "en_GB.UTF-8", "zh_CN.UTF-8", "en", "LC_MESSAGES=en_GB.UTF-8"},
        {"C", "zh_CN.UTF-8", "zh_CN.UTF-8", "en", "LC_ALL=C"},
        {"zh_SG.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "zh", "LC_ALL=zh_SG.UTF-8"},
        {"", "", "ZH_CN", "en", "LANG=ZH_CN"},
    };
    for (const auto& c : cases) {
        // The empty option leaves the choice to the locale.
        const DesktopLanguage chosen = chooseDesktopLanguage("", c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(chosen.code, c.code) << c.reason;
        EXPECT_EQ(chosen.reason, c.reason);
    }
}

TEST(DesktopLanguage, TheOptionWinsOverTheLocale) {
    const DesktopLanguage english = chooseDesktopLanguage("en", "zh_CN.UTF-8", nullptr, nullptr);
    EXPECT_EQ(english.code, "en");
    EXPECT_EQ(english.reason, "--lang");
    EXPECT_EQ(chooseDesktopLanguage("zh", "C", "C", "C").code, "zh");
}

}  // namespace
