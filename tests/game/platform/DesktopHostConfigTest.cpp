/*
 * Writes small configuration files to a temporary folder and checks that load() returns either a
 * filled configuration or none together with an error text. Most bad files are made from kGood by
 * changing one piece of its text, so that a failure has one cause. Errors name the file and, for
 * broken JSON, the place, but must not quote the contents, because the file holds keys. The table
 * at the end adds input that must be turned into such an error without an exception.
 */
#include "hosts/desktop/DesktopHostConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/CaseName.h"
#include "support/LogCapture.h"
#include "support/TempAssets.h"

namespace {

namespace fs = std::filesystem;

const char kGood[] = R"({
  "_comment": "test values",
  "umengAppKey": "0123456789abcdef01234567",
  "talkingGameAppId": "0123456789ABCDEF0123456789ABCDEF",
  "channelId": "desk01",
  "billingAppId": "300008123456",
  "billingAppKey": "0011223344556677",
  "moreGameLink": "https://example.com/notice",
  "switchPageFolder": "https://example.com/switch/",
  "displayVersion": "1.0.0",
  "packageName": "com.quenlade.zorpix"
})";

class DesktopHostConfigTest : public ::testing::Test {
  protected:
    // The temporary stream closes at the end of its statement, so the text is on disk before
    // load() opens the path.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = folder_.path(name);
        std::ofstream(path) << text;
        return path;
    }
    tide::test::TempAssets folder_;
};

TEST_F(DesktopHostConfigTest, AGoodFileFillsEveryField) {
    std::string error;
    auto config = DesktopHostConfig::load(write("zorpix.json", kGood), error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->umengAppKey, "0123456789abcdef01234567");
    EXPECT_EQ(config->talkingGameAppId, "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(config->channelId, "desk01");
    EXPECT_EQ(config->billingAppId, "300008123456");
    EXPECT_EQ(config->billingAppKey, "0011223344556677");
    EXPECT_EQ(config->moreGameLink, "https://example.com/notice");
    EXPECT_EQ(config->switchPageFolder, "https://example.com/switch/");
    EXPECT_EQ(config->displayVersion, "1.0.0");
    EXPECT_EQ(config->packageName, "com.quenlade.zorpix");
}

TEST_F(DesktopHostConfigTest, TheShippedSampleLoadsWithPlaceholders) {
    // Four steps up from this source file lead from its folder to the top of the source tree.
    // Moving the test to another depth changes the number of steps.
    const fs::path sample =
        fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "hosts" /
        "desktop" / "zorpix.sample.json";
    tide::test::LogCapture log;
    std::string error;
    auto config = DesktopHostConfig::load(sample.string(), error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->displayVersion, "1.0.0");
    EXPECT_NE(config->umengAppKey.find("PLACEHOLDER"), std::string::npos);
    EXPECT_NE(config->billingAppKey.find("PLACEHOLDER"), std::string::npos);
    // An empty search text matches any message, so this counts all the warnings.
    EXPECT_EQ(log.count("", tide::LogLevel::Warning), 0u) << "the sample has no unknown keys";
}

TEST_F(DesktopHostConfigTest, BadFilesGiveAClearErrorAndNoConfiguration) {
    struct Case {
        const char* name;
        std::string text;  // written unless `create` is false
        bool create;
        const char* message;  // part of the error text
    };
    std::string missingField = kGood;
    const std::string channel = "\"channelId\": \"desk01\"";
    // The key is renamed, not removed, which keeps the JSON valid and leaves the missing field as
    // the reason for the error.
    missingField.replace(missingField.find(channel), channel.size(), "\"channel\": \"desk01\"");
    std::string wrongType = kGood;
    // 7 is the length of "1.0.0" with its two quotes, so the text becomes the bare number 1.0.
    wrongType.replace(wrongType.find("\"1.0.0\""), 7, "1.0");
    const Case cases[] = {
        {"missing.json", "", false, "configuration file not found"},
        {"truncated.json", std::string(kGood).substr(0, 80), true, "not valid JSON at line 4"},
        {"empty.json", "", true, "not valid JSON"},
        {"array.json", "[1, 2]", true, "must be a JSON object"},
        {"missing-field.json", missingField, true, "missing \"channelId\""},
        {"wrong-type.json", wrongType, true, "\"displayVersion\" must be a text"},
    };
    for (const Case& c : cases) {
        // With create false the path is built but nothing is written there.
        const std::string path = c.create ? write(c.name, c.text) : folder_.path(c.name);
        std::string error;
        EXPECT_FALSE(DesktopHostConfig::load(path, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": the error names the file";
    }
    std::string error;
    // The folder exists, so the error has to say what it is and not that the file was not found.
    EXPECT_FALSE(DesktopHostConfig::load(folder_.dir(), error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST_F(DesktopHostConfigTest, AJsonErrorNamesThePlaceButNeverQuotesTheText) {
    std::string text = kGood;
    // A parser's message may repeat the text it stopped at, and here that would be a key. The two
    // halves are searched for separately, because the line break could split the quoted part.
    const std::string key = "\"0011223344556677\"";
    text.replace(text.find(key), key.size(), "\"SECRET-KEY\n-PART\"");  // a raw line break
    std::string error;
    EXPECT_FALSE(DesktopHostConfig::load(write("broken.json", text), error));
    EXPECT_NE(error.find("not valid JSON at line 7, column"), std::string::npos) << error;
    EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
    EXPECT_EQ(error.find("PART"), std::string::npos) << error;
}

TEST_F(DesktopHostConfigTest, AnUnknownKeyIsReportedButNotFatal) {
    std::string text = kGood;
    // Differs from the real key only in the case of one letter and is added beside it, so the
    // required fields are still there and loading succeeds.
    text.insert(text.find('{') + 1, "\"umengAppkey\": \"typo\",");
    tide::test::LogCapture log;
    std::string error;
    EXPECT_TRUE(DesktopHostConfig::load(write("typo.json", text), error)) << error;
    EXPECT_EQ(log.count("unknown key \"umengAppkey\"", tide::LogLevel::Warning), 1u);
}

// Files whose contents the JSON library itself rejects beyond a plain syntax
// error (a number it cannot hold, a tree too deep) or that hold a value of the
// wrong kind: each is a clear error and never an exception out of load().
struct HostileFile {
    const char* name;
    std::string text;
    const char* message;  // part of the error text
};

// Changes the first place where the text occurs. It must occur in kGood: otherwise find gives npos
// and replace throws.
std::string replaced(const std::string& what, const std::string& with) {
    std::string text = kGood;
    text.replace(text.find(what), what.size(), with);
    return text;
}

// Joins the table rows to the fixture above, so write() and folder_ serve these cases too.
class DesktopHostConfigHostileTest : public DesktopHostConfigTest,
                                     public ::testing::WithParamInterface<HostileFile> {};

TEST_P(DesktopHostConfigHostileTest, GivesAClearErrorAndNeverThrows) {
    const HostileFile& c = GetParam();
    const std::string path = write("hostile.json", c.text);
    std::string error;
    std::optional<HostConfig> config;
    // Declared outside the macro so that it can be checked afterwards. It would also be empty
    // after an exception, so the next check alone could not tell a clean refusal from a throw.
    EXPECT_NO_THROW(config = DesktopHostConfig::load(path, error));
    EXPECT_FALSE(config);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << "the error names the file: " << error;
}

// 1e400 is valid JSON but beyond a double, whose limit is about 1.8e308; it is refused as a field,
// in the comment and inside nested arrays, so values that fill no field count as well. The deep
// case has 100000 balanced brackets, so its depth is the fault and not its syntax. The byte 0xff
// cannot occur in UTF-8, and that row is reported as invalid JSON.
INSTANTIATE_TEST_SUITE_P(
    Table, DesktopHostConfigHostileTest,
    ::testing::Values(
        HostileFile{"huge number as a field", replaced("\"1.0.0\"", "1e400"),
                    "a number is out of range"},
        HostileFile{"huge number in a comment", replaced("\"test values\"", "-1e400"),
                    "a number is out of range"},
        HostileFile{"huge number in an unknown array", replaced("\"test values\"", "[[1e400]]"),
                    "a number is out of range"},
        HostileFile{"number where a text is wanted", replaced("\"desk01\"", "12"),
                    "\"channelId\" must be a text"},
        HostileFile{"object where a text is wanted", replaced("\"desk01\"", "{\"a\": 1}"),
                    "\"channelId\" must be a text"},
        HostileFile{"array where the object is wanted", "[" + std::string(kGood) + "]",
                    "must be a JSON object"},
        HostileFile{"text where the object is wanted", "\"zorpix\"", "must be a JSON object"},
        HostileFile{
            "deep nesting",
            replaced("\"test values\"", std::string(100000, '[') + std::string(100000, ']')),
            "nested deeper than"},
        HostileFile{"invalid UTF-8 in a text", replaced("desk01", "desk\xff"),
                    "not valid JSON at"}),
    tide::test::NameMember());

}  // namespace
