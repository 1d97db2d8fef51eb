/*
 * Checks how TTUserDefault turns a key into a display text from describle.xml, in three groups.
 * The first writes small files into temporary assets and looks up good, odd and broken entries,
 * watching both the returned text and the log. The second puts an English and a Chinese file side
 * by side to check the fallback between them. The last reads the text files in the assets folder,
 * first straight through tinyxml2 and then through the engine's resources, and holds them against
 * a list of expected keys.
 */
#include "profile/TTUserDefault.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "support/CaseName.h"
#include "support/EngineHarness.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "support/TempAssets.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using tide::test::LogCapture;

class TTUserDefaultTest : public ::testing::Test {
  protected:
    // Can be called again within a test to replace the file.
    void writeTexts(const std::string& xml) { assets_.text("describle.xml", xml); }

    // Has to stay declared before assets_, which is bound to a reference taken from it; members
    // are initialised in declaration order.
    zorpix::test::GameHarness harness_;
    tide::test::TempAssets& assets_ = harness_.assets();
};

// Each entry sets up a row of the table below. For example, petName1 and petName10 stand side by
// side so that a match on only part of a name would give the wrong text, and hidden sits one level
// too deep to be an entry.
constexpr const char* kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<userDefaultRoot>
    <notEnoughRuby>宝石不够啦</notEnoughRuby>
    <notEnoughRuby>second copy</notEnoughRuby>
    <emptyEntry></emptyEntry>
    <selfClosed/>
    <petName1>one</petName1>
    <petName9>nine</petName9>
    <petName10>ten</petName10>
    <commented><!-- note -->after the note</commented>
    <entities>Tom &amp; Jerry &lt;3</entities>
    <outer><hidden>deep</hidden></outer>
    <spaced>  both ends  </spaced>
</userDefaultRoot>
)";

struct LookupCase {
    // Becomes part of the gtest name as it stands, so it must be unique and hold only letters and
    // digits.
    const char* name;
    const char* key;
    const char* expected;
};

class Lookup : public TTUserDefaultTest, public ::testing::WithParamInterface<LookupCase> {};

// No text in the fixture reads DEFAULT, so getting it back proves that the lookup fell through.
// Rows that expect it for an entry that exists show that an empty entry is treated like a missing
// one.
TEST_P(Lookup, FindsTheEntryOrGivesTheDefault) {
    writeTexts(kFixture);
    EXPECT_EQ(TTUserDefault::getStringForKey(GetParam().key, "DEFAULT"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lookup,
    ::testing::Values(LookupCase{"FirstOfTwoEqualKeys", "notEnoughRuby", "宝石不够啦"},
                      LookupCase{"EmptyEntry", "emptyEntry", "DEFAULT"},
                      LookupCase{"SelfClosedEntry", "selfClosed", "DEFAULT"},
                      LookupCase{"MissingKey", "notEnoughGold", "DEFAULT"},
                      LookupCase{"CaseSensitive", "NotEnoughRuby", "DEFAULT"},
                      LookupCase{"NumberedKey", "petName9", "nine"},
                      LookupCase{"TwoDigitNumber", "petName10", "ten"},
                      LookupCase{"NoLeadingZeros", "petName01", "DEFAULT"},
                      LookupCase{"PrefixIsNoMatch", "petName", "DEFAULT"},
                      LookupCase{"CommentSkipped", "commented", "after the note"},
                      LookupCase{"EntitiesDecoded", "entities", "Tom & Jerry <3"},
                      LookupCase{"OnlyDirectChildrenAreEntries", "hidden", "DEFAULT"},
                      LookupCase{"NestedElementIsNoText", "outer", "DEFAULT"},
                      LookupCase{"TextKeptAsWritten", "spaced", "  both ends  "},
                      LookupCase{"RootIsNoEntry", "userDefaultRoot", "DEFAULT"}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds the key with snprintf, so the entry names must match a plain %d: petName1 to petName9,
// with no padding.
TEST_F(TTUserDefaultTest, NumberedKeysAreLookedUpAsFormatted) {
    std::string xml = "<?xml version=\"1.0\"?><r>";
    for (int n = 1; n <= 9; ++n) {
        xml += "<petName" + std::to_string(n) + ">name " + std::to_string(n) + "</petName" +
               std::to_string(n) + ">";
    }
    writeTexts(xml + "</r>");
    for (int n = 1; n <= 9; ++n) {
        char key[32];
        std::snprintf(key, sizeof key, "petName%d", n);
        EXPECT_EQ(TTUserDefault::getStringForKey(key), "name " + std::to_string(n));
    }
}

TEST_F(TTUserDefaultTest, OneArgumentFormDefaultsToEmpty) {
    writeTexts(kFixture);
    EXPECT_EQ(TTUserDefault::getStringForKey("missing"), "");
    // The same static function called through the instance must see the same file.
    EXPECT_EQ(TTUserDefault::sharedUserDefault()->getStringForKey("petName1"), "one");
}

// No file is written here on purpose: any attempt to read one would raise the missing count and
// leave a log line, so the two checks below show that a null key returns before the file is
// touched.
TEST_F(TTUserDefaultTest, NullKeyGivesTheDefaultWithoutReadingTheFile) {
    LogCapture log;
    EXPECT_EQ(TTUserDefault::getStringForKey(nullptr, "fallback"), "fallback");
    EXPECT_EQ(harness_.engine().resources().missingCount(), 0u);
    EXPECT_FALSE(log.contains("can not read xml file"));
}

TEST_F(TTUserDefaultTest, MissingFileGivesTheDefaultAndIsLogged) {
    LogCapture log;
    EXPECT_EQ(TTUserDefault::getStringForKey("notEnoughRuby", "fallback"), "fallback");
    EXPECT_TRUE(log.contains("can not read xml file"));
    // The count of 1 shows that the read was really tried, unlike with a null key.
    EXPECT_EQ(harness_.engine().resources().missingCount(), 1u);
}

class Malformed : public TTUserDefaultTest, public ::testing::WithParamInterface<const char*> {};

// The last two files contain an element a with the text x before the point where they break. The
// fallback is still expected, so a document that fails to parse must not give out the part that
// was read.
TEST_P(Malformed, GivesTheDefaultAndLogsTheRootError) {
    writeTexts(GetParam());
    LogCapture log;
    EXPECT_EQ(TTUserDefault::getStringForKey("a", "fallback"), "fallback");
    EXPECT_TRUE(log.contains("read root node error"));
}

INSTANTIATE_TEST_SUITE_P(Files, Malformed,
                         ::testing::Values("", "   \n", "not xml at all", "<?xml version=\"1.0\"?>",
                                           "<r><a>x</a>", "<r><a>x</b></r>"),
                         [](const auto& info) {
                             // The parameters are raw file contents, which gtest would not accept
                             // as test names, so a name is made from the index and the content.
                             return tide::test::caseName("File", info.index, info.param);
                         });

// An entry whose text would not come back as well-formed UTF-8 without NUL:
// the default, with one warning naming the entry, and never the broken bytes.
struct BadTextCase {
    const char* name;
    const char* entry;  // the text between <k> and </k>
};

class BadText : public TTUserDefaultTest, public ::testing::WithParamInterface<BadTextCase> {};

// The bad piece sits between good words, so handing back only the readable part would fail as
// well. The second entry shows that one bad text does not spoil the rest of the file.
TEST_P(BadText, GivesTheDefaultAndIsLoggedOnce) {
    writeTexts(std::string("<r><k>before ") + GetParam().entry + " after</k><ok>fine</ok></r>");
    LogCapture log;
    EXPECT_EQ(TTUserDefault::getStringForKey("k", "fallback"), "fallback");
    EXPECT_EQ(log.count("\"k\"", tide::LogLevel::Warning), 1u) << log.all();
    // Together with the count above, this rules out any further line, such as a second warning for
    // the same entry.
    EXPECT_EQ(log.size(), 1u) << log.all();
    EXPECT_EQ(TTUserDefault::getStringForKey("ok", "fallback"), "fine");
}

// The numbers sit on the edges of what a reference may name. Unicode ends at 0x10FFFF, so 0x110000
// is the first value beyond it, and 99999999999 does not even fit in 32 bits. Surrogates run from
// 0xD800 to 0xDFFF, which is 57343 in decimal. The last row has the first two bytes of a
// three-byte sequence, followed by a space where the third should be.
INSTANTIATE_TEST_SUITE_P(
    Table, BadText,
    ::testing::Values(BadTextCase{"beyond Unicode", "&#x110000;"},
                      BadTextCase{"far beyond Unicode", "&#99999999999;"},
                      BadTextCase{"surrogate", "&#xD800;"},
                      BadTextCase{"decimal surrogate", "&#57343;"},
                      BadTextCase{"no hex digits", "&#x;"}, BadTextCase{"no digits", "&#;"},
                      BadTextCase{"no semicolon", "&#65 "}, BadTextCase{"NUL", "&#0;"},
                      BadTextCase{"hex NUL", "&#x0;"}, BadTextCase{"raw invalid byte", "\xff"},
                      BadTextCase{"raw cut sequence", "\xe5\xae"}),
    tide::test::NameMember());

// The counterpart of the table above: hex 5B9D becomes the bytes e5 ae 9d, and decimal 30707,
// which is hex 77F3, becomes e7 9f b3. A named entity that XML does not define stays as written,
// and so does the trailing space. None of this may log anything.
TEST_F(TTUserDefaultTest, GoodCharacterReferencesAreDecoded) {
    writeTexts("<r><k>&#x5B9D;&#30707; &#x1F600; &amp;&quot;&apos; &unknown; </k></r>");
    LogCapture log;
    EXPECT_EQ(TTUserDefault::getStringForKey("k", "fallback"),
              "\xe5\xae\x9d\xe7\x9f\xb3 \xf0\x9f\x98\x80 &\"' &unknown; ");
    EXPECT_TRUE(log.empty()) << log.all();
}

TEST_F(TTUserDefaultTest, AFreshEngineSeesItsOwnFile) {
    writeTexts("<r><k>first</k></r>");
    EXPECT_EQ(TTUserDefault::getStringForKey("k"), "first");
    // The file changes under the same engine, so a result kept from the first lookup must not
    // answer the second.
    writeTexts("<r><k>changed</k></r>");
    EXPECT_EQ(TTUserDefault::getStringForKey("k"), "changed");
}

TEST_F(TTUserDefaultTest, SharedInstanceIsKeptUntilPurged) {
    TTUserDefault* first = TTUserDefault::sharedUserDefault();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TTUserDefault::sharedUserDefault(), first);
    TTUserDefault::purgeSharedUserDefault();
    // Only checks for non-null, because a new instance may land at the very address the old one
    // had.
    EXPECT_NE(TTUserDefault::sharedUserDefault(), nullptr);
    EXPECT_EQ(TTUserDefault::getXMLFilePath(), "describle.xml");
}

// Runs the body with the working directory in a new empty folder.
class InTempWorkingDirectory {
  public:
    // previous_ is taken before the body moves the process, and folder_ already exists by then,
    // since members are built before the constructor body runs.
    InTempWorkingDirectory() : previous_(fs::current_path()) { fs::current_path(folder_.path()); }
    // The body runs before the members are destroyed, so the process has left the folder by the
    // time folder_ goes.
    ~InTempWorkingDirectory() { fs::current_path(previous_); }
    const std::string& dir() const { return folder_.path(); }

  private:
    fs::path previous_;
    tide::test::TempFolder folder_{"zx-cwd"};
};

// The entries live in the assets while the process stands in an empty folder. The first half shows
// that neither the check nor the shared instance creates a file there; the second half makes one
// and shows that lookups still go to the assets.
TEST_F(TTUserDefaultTest, LookupsNeverDependOnTheWorkingDirectory) {
    writeTexts(kFixture);
    InTempWorkingDirectory cwd;
    EXPECT_FALSE(TTUserDefault::isXMLFileExist());
    ASSERT_NE(TTUserDefault::sharedUserDefault(), nullptr);
    // Nothing is written next to the process.
    EXPECT_FALSE(fs::exists(fs::path(cwd.dir()) / "describle.xml"));
    EXPECT_EQ(TTUserDefault::getStringForKey("petName1"), "one");

    // An empty working copy does not hide the resource's texts.
    ASSERT_TRUE(TTUserDefault::createXMLFile());
    EXPECT_TRUE(TTUserDefault::isXMLFileExist());
    tinyxml2::XMLDocument made;
    // The relative path is meant to hit the copy in the working directory, not the resource.
    ASSERT_EQ(made.LoadFile("describle.xml"), tinyxml2::XML_SUCCESS);
    ASSERT_NE(made.RootElement(), nullptr);
    EXPECT_STREQ(made.RootElement()->Name(), "userDefaultRoot");
    // With no entries in the copy, a lookup that read it could not answer "one" below.
    EXPECT_EQ(made.RootElement()->FirstChild(), nullptr);
    EXPECT_EQ(TTUserDefault::getStringForKey("petName1"), "one");
}

// ---- languages ------------------------------------------------------------------------

class InEnglish : public TTUserDefaultTest {
  protected:
    // The keys cover the ways the two files can differ: text in both, in Chinese only, in English
    // only, and an English entry that is there but empty. Tests start in English.
    void SetUp() override {
        assets_.text("lang/zh/describle.xml",
                     "<r><both>中文</both><onlyZh>只有中文</onlyZh><emptyEn>有中文</emptyEn></r>");
        assets_.text("lang/en/describle.xml",
                     "<r><both>English</both><emptyEn></emptyEn><onlyEn>only English</onlyEn></r>");
        ASSERT_TRUE(harness_.engine().resources().setLanguage("en"));
    }
};

TEST_F(InEnglish, AKeyEnglishLacksShowsTheChineseTextLoggedOnce) {
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {
        {"both", "English"},        {"onlyZh", "只有中文"}, {"emptyEn", "有中文"},
        {"onlyEn", "only English"}, {"neither", "DEFAULT"},
    };
    LogCapture log;
    // The second round repeats the same lookups, so a warning given on each lookup would double
    // the counts below.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases)
            EXPECT_EQ(TTUserDefault::getStringForKey(c.key, "DEFAULT"), c.expected) << c.key;
    }
    // Ten lookups may give two warnings in all, and onlyZh, though asked for twice, is named in
    // just one of them.
    EXPECT_EQ(log.count("has no text", tide::LogLevel::Warning), 2u) << log.all();
    EXPECT_EQ(log.count("\"onlyZh\" has no text in \"en\"", tide::LogLevel::Warning), 1u);
    EXPECT_EQ(harness_.engine().resources().missingCount(), 0u);
}

// The fallback runs one way: English borrows from Chinese, but a key found only in the English
// file gives the default in Chinese.
TEST_F(InEnglish, ChineseLooksNowhereElse) {
    ASSERT_TRUE(harness_.engine().resources().setLanguage("zh"));
    EXPECT_EQ(TTUserDefault::getStringForKey("both"), "中文");
    EXPECT_EQ(TTUserDefault::getStringForKey("onlyEn", "DEFAULT"), "DEFAULT");
}

TEST_F(InEnglish, WithoutAnEnglishFileEveryTextIsChinese) {
    std::filesystem::remove(assets_.path("lang/en/describle.xml"));
    // SetUp chose the language while the file was still there, so paths resolved earlier must be
    // dropped for the removal to be noticed.
    harness_.engine().resources().forgetResolvedPaths();
    LogCapture log;
    EXPECT_EQ(TTUserDefault::getStringForKey("both"), "中文");
    EXPECT_TRUE(log.contains("can not read xml file"));
}

// Only the first matching blank is replaced, and the text is never treated as a printf format.
// With 7, the first %d becomes 7 while %s, %n, %x and the second %d stay as they are. An inserted
// "%n%s" is not scanned again, and %% keeps both signs.
TEST_F(TTUserDefaultTest, BlanksAreFilledInAndNothingElseIsRead) {
    writeTexts(
        "<r><n>got %d rubies (%s %n %x %d)</n><t>failed: %s %d %%</t><plain>no blank</plain></r>");
    EXPECT_EQ(TTUserDefault::getStringWithNumber("n", 7), "got 7 rubies (%s %n %x %d)");
    EXPECT_EQ(TTUserDefault::getStringWithText("t", "%n%s"), "failed: %n%s %d %%");
    EXPECT_EQ(TTUserDefault::getStringWithNumber("plain", 7), "no blank");
    EXPECT_EQ(TTUserDefault::getStringWithNumber("missing", 7), "");
}

// ---- the shipped text files ---------------------------------------------------------

std::string shippedFolder() {
    // Three steps up from tests/game/profile lead to the project root. lexically_normal folds the
    // dots without looking at the disk.
    return (fs::path(__FILE__).parent_path() / ".." / ".." / ".." / "assets" / "static")
        .lexically_normal()
        .string();
}

std::string shippedFile(const char* language) {
    return shippedFolder() + "/lang/" + language + "/describle.xml";
}

// Has to match the entries of both language files exactly, so adding or removing a text means
// changing this list too. List no key twice: its length is compared with the number of distinct
// entries. It holds 32 fixed keys plus 4 for each of 9 pets, 68 in all.
std::vector<std::string> keysTheGameLooksUp() {
    std::vector<std::string> keys = {
        "notEnoughRuby",   "notEnoughGold",    "needMoreCarrot",
        "slowPropDes",     "aimLineDes",       "powerfullPropDes",
        "bigDuckDes",      "colorfullPropDes", "randomPropDes",
        "revivePropDes",   "coinPropDes",      "scorePropDes",
        "propEnd1RowInfo", "propEndRowInfo",   "score_bonus",
        "summontPet",      "summontsamePet",   "summontsamePetLevelMax",
        "petLevelUpTip1",  "petLevelUpTip2",   "petLevelUpTip3",
        "petLevelResult",  "selectPet",        "deselectPet",
        "emptyPet",        "loginPrize",       "loginPrizeLastDay",
        "buyRubySuccess",  "buyRubyFailed",    "exitGameQuestion",
        "exitGameStay",    "exitGameLeave",
    };
    for (int n = 1; n <= 9; ++n) {
        char key[32];
        for (const char* pattern :
             {"petName%d", "pet%dEffectInfo", "pet%dEffect1Info", "pet%dDes"}) {
            std::snprintf(key, sizeof key, pattern, n);
            keys.push_back(key);
        }
    }
    return keys;
}

// How often each entry occurs in a shipped file, and its text.
std::map<std::string, std::vector<std::string>> entriesOf(const std::string& path) {
    std::map<std::string, std::vector<std::string>> entries;
    tinyxml2::XMLDocument document;
    // A failed load is recorded but does not stop the function; without a root element the map
    // comes back empty and the callers' checks fail as well.
    EXPECT_EQ(document.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
    if (!document.RootElement()) return entries;
    for (auto* entry = document.RootElement()->FirstChildElement(); entry;
         entry = entry->NextSiblingElement()) {
        // GetText gives null for an element without text, which a std::string cannot be built
        // from.
        entries[entry->Name()].push_back(entry->GetText() ? entry->GetText() : "");
    }
    return entries;
}

class ShippedTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedTexts, EveryKeyHasExactlyOneNonEmptyEntry) {
    const auto entries = entriesOf(shippedFile(GetParam()));
    for (const auto& [key, texts] : entries) {
        EXPECT_EQ(texts.size(), 1u) << key << " appears twice";
        // A key enters the map together with its first text, so front() has an element to return.
        EXPECT_FALSE(texts.front().empty()) << key << " is empty";
    }
    for (const std::string& key : keysTheGameLooksUp()) EXPECT_EQ(entries.count(key), 1u) << key;
    // With each listed key found above, equal sizes mean the file has nothing beyond the list.
    EXPECT_EQ(entries.size(), keysTheGameLooksUp().size()) << "an entry nobody looks up";
}

TEST_P(ShippedTexts, LookupsThroughTheResourcesFindThem) {
    tide::test::EngineHarness harness;
    // Points the resources at the real assets instead of a temporary folder, so the path through
    // the language folders is tested too.
    harness.engine().resources().setSearchPaths({shippedFolder()});
    ASSERT_TRUE(harness.engine().resources().setLanguage(GetParam()));
    LogCapture log;
    for (const std::string& key : keysTheGameLooksUp()) {
        EXPECT_FALSE(TTUserDefault::getStringForKey(key.c_str()).empty()) << key;
    }
    // The level-up question is put together from two pieces around the level.
    const std::string question = TTUserDefault::getStringForKey("petLevelUpTip1") + "3" +
                                 TTUserDefault::getStringForKey("petLevelUpTip3") + "?";
    EXPECT_NE(question.find("3"), std::string::npos);
    EXPECT_EQ(harness.engine().resources().missingCount(), 0u);
    // In English this also shows that no text was borrowed from Chinese.
    EXPECT_FALSE(log.contains("has no text")) << log.all();
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedTexts, ::testing::Values("zh", "en"),
                         [](const auto& info) { return std::string(info.param); });

// Every text English shows is its own, and it fills in what the Chinese one
// fills in.
TEST(ShippedTextsInEnglish, HaveEveryChineseKeyWithTheSameBlanks) {
    const auto chinese = entriesOf(shippedFile("zh"));
    const auto english = entriesOf(shippedFile("en"));
    for (const auto& [key, texts] : chinese) {
        auto found = english.find(key);
        // Has to be an ASSERT, because found is dereferenced right below.
        ASSERT_NE(found, english.end()) << key << " has no English";
        for (const char* blank : {"%d", "%s"}) {
            // Compares whether the blank occurs at all, so its place in the sentence may differ
            // between the languages.
            EXPECT_EQ(texts.front().find(blank) == std::string::npos,
                      found->second.front().find(blank) == std::string::npos)
                << key << " " << blank;
        }
    }
    EXPECT_EQ(english.size(), chinese.size()) << "an English entry the Chinese file lacks";
}

}  // namespace
