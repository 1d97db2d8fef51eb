#include "engine/services/ResourceReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace tide {
namespace {

// Two search paths, each with a common part and language folders:
//   first/  ok.png "first common"    first/lang/en/  ok.png "first en"
//   second/ logo.png "second common" second/lang/en/ title.png "second en"
//   second/ title.png "second common"                second/lang/zh/ only_zh.png
class ResourceReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        write("first/ok.png", "first common");
        write("first/lang/en/ok.png", "first en");
        write("second/logo.png", "second common");
        write("second/title.png", "second common");
        write("second/lang/en/title.png", "second en");
        write("second/lang/zh/only_zh.png", "second zh");
        reader_.setSearchPaths({folder_.file("first"), folder_.file("second")});
    }

    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(
            std::filesystem::path(folder_.file(name)).parent_path());
        std::ofstream(folder_.file(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) { return reader_.readFile(name).value_or("(none)"); }

    test::TempFolder folder_{"resource_reader"};
    test::LogCapture quiet_;
    ResourceReader reader_;
};

TEST_F(ResourceReaderTest, LanguageFolderComesBeforeTheCommonOneInEachSearchPath) {
    struct Case {
        const char* language;
        const char* name;
        const char* expected;
    } cases[] = {
        {"", "ok.png", "first common"},      {"", "title.png", "second common"},
        {"en", "ok.png", "first en"},        {"en", "title.png", "second en"},
        {"en", "logo.png", "second common"}, {"zh", "ok.png", "first common"},
        {"zh", "only_zh.png", "second zh"},  {"en", "only_zh.png", "(none)"},
        {"", "only_zh.png", "(none)"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(reader_.setLanguage(c.language));
        EXPECT_EQ(read(c.name), c.expected) << c.language << " " << c.name;
    }
    // Names from the language folder are the names the game asked for.
    EXPECT_EQ(reader_.missingNames(), (std::set<std::string>{"only_zh.png"}));
}

TEST_F(ResourceReaderTest, ReadingForAnotherLanguageLeavesTheCurrentOne) {
    ASSERT_TRUE(reader_.setLanguage("en"));
    EXPECT_EQ(reader_.readFileFor("ok.png", "zh").value_or("(none)"), "first common");
    EXPECT_EQ(reader_.readFileFor("only_zh.png", "zh").value_or("(none)"), "second zh");
    EXPECT_EQ(reader_.readFileFor("ok.png", "").value_or("(none)"), "first common");
    EXPECT_EQ(read("ok.png"), "first en");
    EXPECT_FALSE(reader_.readFileFor("nothing.png", "zh"));
    EXPECT_EQ(reader_.missingNames(), (std::set<std::string>{"lang/zh/nothing.png"}));
}

TEST_F(ResourceReaderTest, ALanguageThatLeavesItsFolderIsRefused) {
    ASSERT_TRUE(reader_.setLanguage("en"));
    for (const char* bad : {"../second", "..", "en/../zh", "/tmp", ".hidden"}) {
        EXPECT_FALSE(reader_.setLanguage(bad)) << bad;
        EXPECT_EQ(reader_.language(), "en");
    }
    EXPECT_EQ(quiet_.count("not a language folder", LogLevel::Error), 5u);
}

// A name found once keeps its path without asking the file system again,
// until the search paths or the language change.
TEST_F(ResourceReaderTest, FoundPathsAreRememberedUntilTheSearchChanges) {
    EXPECT_EQ(read("title.png"), "second common");
    write("first/title.png", "first common, added later");
    EXPECT_EQ(read("title.png"), "second common");

    reader_.setSearchPaths(reader_.searchPaths());
    EXPECT_EQ(read("title.png"), "first common, added later");
    EXPECT_EQ(read("ok.png"), "first common");
    ASSERT_TRUE(reader_.setLanguage("en"));
    EXPECT_EQ(read("ok.png"), "first en");

    // A remembered file that went away is looked for afresh.
    std::filesystem::remove(folder_.file("first/lang/en/ok.png"));
    EXPECT_FALSE(reader_.readFile("ok.png"));
    EXPECT_EQ(read("ok.png"), "first common");

    // Misses are not remembered: a file that appears is found.
    EXPECT_FALSE(reader_.exists("late.png"));
    write("second/late.png", "late");
    EXPECT_EQ(read("late.png"), "late");
}

}  // namespace
}  // namespace tide
