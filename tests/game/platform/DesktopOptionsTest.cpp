/*
 * Exercises the desktop start-up in its two steps: parseDesktopOptions turns argv into a
 * DesktopOptions or an exit code, and resolveDesktopFolders then settles the asset, data and
 * configuration paths or returns an error. The parsing tests build an argv and capture both output
 * streams. The folder tests fill DesktopOptions by hand and work on real temporary folders. Their
 * fixture changes XDG_DATA_HOME for the whole process during each test, so they must not run side
 * by side in one process.
 */
#include "hosts/desktop/DesktopOptions.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/CaseName.h"
#include "support/TempFolder.h"

namespace {

// Parses `args` after the program name; the exit code asked for, if any.
std::optional<int> parse(std::vector<std::string> args, DesktopOptions& options) {
    // Inserted before any pointer is taken: growing the vector may move its strings and leave
    // earlier pointers dangling.
    args.insert(args.begin(), "zorpix");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which is this function's own copy and outlives
    // the call to the parser.
    for (std::string& a : args) argv.push_back(a.data());
    // gtest allows one capture per stream at a time, so each one started here has to be ended
    // before the next parse.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto code = parseDesktopOptions(static_cast<int>(argv.size()), argv.data(), options);
    // The text is thrown away, but the calls are needed: they end the captures and give the
    // streams back.
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return code;
}

TEST(DesktopOptions, StartTakesOnlyTheNamesOfTheScreenDirectory) {
    const struct {
        std::vector<std::string> args;
        bool accepted;
        std::string start;
    } cases[] = {
        {{}, true, ""},
        {{"--start", "round"}, true, "round"},
        {{"--headless", "--start", "round", "--autoplay", "2"}, true, "round"},
        {{"--start", "menu-x"}, false, ""},
        {{"--start", ""}, false, ""},
        {{"--start", "ROUND"}, false, ""},
    };
    for (const auto& c : cases) {
        // New options for each row, so a start value accepted by an earlier row cannot pass for
        // this row's result.
        DesktopOptions options;
        const auto code = parse(c.args, options);
        // Labels a failure with the last argument, usually the value under test. The empty row
        // needs its own label because back() on an empty vector is undefined.
        const std::string what = c.args.empty() ? "(none)" : c.args.back();
        if (c.accepted) {
            EXPECT_FALSE(code.has_value()) << what;
            EXPECT_EQ(options.start, c.start) << what;
        } else {
            // Stops the test here when no code came back, since the next line dereferences the
            // optional.
            ASSERT_TRUE(code.has_value()) << what;
            EXPECT_NE(*code, 0) << what;
        }
    }
}

TEST(DesktopOptions, ScreenshotNeedsHeadless) {
    DesktopOptions options;
    // The file name itself is fine; the missing --headless makes this a usage error. The second
    // parse differs only in that flag and returns nullopt, which means the game may go on.
    EXPECT_EQ(parse({"--screenshot", "x.png"}, options), 2);
    DesktopOptions headless;
    EXPECT_EQ(parse({"--headless", "--screenshot", "x.png"}, headless), std::nullopt);
    EXPECT_EQ(headless.screenshot, "x.png");
}

// A parse that also keeps what was printed.
struct Parsed {
    std::optional<int> code;
    std::string out;
    std::string err;
};

// Runs the parser as parse does, but returns the captured text along with the code, so that
// wording can be checked too.
Parsed parsePrinted(std::vector<std::string> args, DesktopOptions& options) {
    args.insert(args.begin(), "zorpix");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Parsed parsed;
    parsed.code = parseDesktopOptions(static_cast<int>(argv.size()), argv.data(), options);
    parsed.out = testing::internal::GetCapturedStdout();
    parsed.err = testing::internal::GetCapturedStderr();
    return parsed;
}

struct UsageErrorCase {
    std::string name;
    std::vector<std::string> args;
    std::string message;  // a part of the one line printed
};

// gtest finds this overload through the namespace of its argument, so it has to stay beside
// UsageErrorCase. With it a failing row is shown by name.
void PrintTo(const UsageErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state; it gives TEST_P the type of its table rows.
class DesktopUsageError : public testing::TestWithParam<UsageErrorCase> {};

// Every mistake on the command line: one line on stderr naming it, nothing
// on stdout, and the one exit code of usage errors. No CLI11 range (the
// limits of a double print 310 digits) and no exit code of its own.
TEST_P(DesktopUsageError, PrintsOneLineAndExitsWithTheUsageCode) {
    const UsageErrorCase& c = GetParam();
    DesktopOptions options;
    const Parsed parsed = parsePrinted(c.args, options);
    ASSERT_TRUE(parsed.code.has_value());
    EXPECT_EQ(*parsed.code, kUsageExitCode);
    // Compares the constant with its literal value, so changing kUsageExitCode alone fails here.
    // The help text promises the same 2.
    EXPECT_EQ(kUsageExitCode, 2);
    EXPECT_EQ(parsed.out, "");
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(parsed.err.rfind("zorpix: ", 0), 0u) << parsed.err;
    EXPECT_NE(parsed.err.find(c.message), std::string::npos) << parsed.err;
    // Needed before the newline check: on an empty string size() - 1 wraps around to npos, which
    // is also what find returns, so that check would pass.
    ASSERT_FALSE(parsed.err.empty());
    // The first newline must be the last character, which proves one line and its ending together.
    // For "ab\n" find gives 2 and size() - 1 is 2; a second line would put the first newline
    // earlier.
    EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << parsed.err;
    // The largest double is about 1.8e308, so a message quoting that limit in exponent form would
    // contain these digits.
    EXPECT_EQ(parsed.err.find("308"), std::string::npos) << parsed.err;
}

// Each message is a fragment, so one row can pin an option's full wording while its neighbours
// give just the part that varies: "seconds negative" has the sentence with its hint, "seconds
// infinite" little more than the quoted value. The values cover wrong signs, zero, text after a
// number, a fraction where a whole number is due, and 99999999999, which is above the 2147483647 a
// 32-bit int can hold. Changing a message in the parser means changing its rows here.
INSTANTIATE_TEST_SUITE_P(
    Table, DesktopUsageError,
    testing::Values(
        UsageErrorCase{
            "seconds negative",
            {"--seconds", "-1"},
            "--seconds: \"-1\" is not a length of game time above 0; give seconds, e.g. 2.5"},
        UsageErrorCase{"seconds not a number",
                       {"--seconds", "abc"},
                       "--seconds: \"abc\" is not a length of game time"},
        UsageErrorCase{
            "seconds zero", {"--seconds", "0"}, "leave --seconds out to play to the end"},
        UsageErrorCase{"seconds infinite", {"--seconds", "inf"}, "\"inf\" is not a length"},
        UsageErrorCase{"seconds trailing text", {"--seconds", "5s"}, "\"5s\" is not a length"},
        UsageErrorCase{"seconds without value", {"--seconds"}, "--seconds needs a value (SECONDS)"},
        UsageErrorCase{"seconds twice",
                       {"--seconds", "1", "--seconds", "2"},
                       "--seconds is given more than once"},
        UsageErrorCase{
            "autoplay zero",
            {"--autoplay", "0"},
            "--autoplay: \"0\" is not a number of rounds; give a whole number, 1 or more"},
        UsageErrorCase{
            "autoplay negative", {"--autoplay", "-3"}, "\"-3\" is not a number of rounds"},
        UsageErrorCase{"autoplay fraction", {"--autoplay", "1.5"}, "\"1.5\" is not a number"},
        UsageErrorCase{"autoplay beyond int",
                       {"--autoplay", "99999999999"},
                       "\"99999999999\" is not a number of rounds"},
        UsageErrorCase{"clock not whole", {"--clock", "soon"}, "--clock: \"soon\" is not a time"},
        UsageErrorCase{"start unknown",
                       {"--start", "menu-x"},
                       "--start: \"menu-x\" is not a screen; give one of "},
        UsageErrorCase{
            "billing unknown",
            {"--billing", "maybe"},
            "--billing: \"maybe\" is not an answer; give one of approve, fail, cancel, random"},
        UsageErrorCase{"renderer unknown",
                       {"--renderer", "opengl"},
                       "--renderer: \"opengl\" is not a renderer; give one of auto, gpu, software"},
        UsageErrorCase{"renderer without value", {"--renderer"}, "--renderer needs a value"},
        UsageErrorCase{"language unknown",
                       {"--lang", "fr"},
                       "--lang: \"fr\" is not a language; give zh or en"},
        UsageErrorCase{
            "language as a locale", {"--lang", "zh_CN.UTF-8"}, "\"zh_CN.UTF-8\" is not a language"},
        UsageErrorCase{"data dir empty", {"--data-dir", ""}, "--data-dir: \"\" is not a name"},
        UsageErrorCase{"unknown option", {"--fast"}, "unknown option --fast"},
        UsageErrorCase{"stray argument", {"round"}, "unexpected argument \"round\""},
        UsageErrorCase{"screenshot without headless",
                       {"--screenshot", "x.png"},
                       "--screenshot needs --headless"},
        UsageErrorCase{"draw without headless", {"--draw"}, "--draw needs --headless"}),
    tide::test::NameMember());

TEST(DesktopOptions, ValuesInTheirWrittenForms) {
    DesktopOptions options;
    EXPECT_EQ(
        parse({"--seconds", "2.5", "--autoplay", "3", "--clock", "1798000000", "--billing", "fail"},
              options),
        std::nullopt);
    EXPECT_DOUBLE_EQ(options.seconds, 2.5);
    EXPECT_EQ(options.autoplayRounds, 3);
    EXPECT_EQ(options.clockStart, 1798000000);
    EXPECT_EQ(options.billing, "fail");
    DesktopOptions exponent;
    // Covers two forms at once: the value joined to its option by an equals sign, and exponent
    // notation, where 1e1 is 10.
    EXPECT_EQ(parse({"--seconds=1e1"}, exponent), std::nullopt);
    EXPECT_DOUBLE_EQ(exponent.seconds, 10);
}

TEST(DesktopOptions, RendererDefaultsToAutoAndTakesEachChoice) {
    DesktopOptions plain;
    // Only the program name reaches the parser, so the renderer read below is the default.
    EXPECT_EQ(parse({}, plain), std::nullopt);
    EXPECT_EQ(plain.renderer, tide::SdlRendererChoice::Auto);
    const std::pair<const char*, tide::SdlRendererChoice> rows[] = {
        {"auto", tide::SdlRendererChoice::Auto},
        {"gpu", tide::SdlRendererChoice::Gpu},
        {"software", tide::SdlRendererChoice::Software},
    };
    for (const auto& [word, choice] : rows) {
        DesktopOptions options;
        EXPECT_EQ(parse({"--renderer", word}, options), std::nullopt) << word;
        EXPECT_EQ(options.renderer, choice) << word;
    }
}

// The help says what each value is in words, the temporary profile and the
// exit codes; no CLI11 type names such as FLOAT:NONNEGATIVE.
TEST(DesktopOptions, HelpDescribesValuesTemporaryProfileAndExitCodes) {
    DesktopOptions options;
    const Parsed parsed = parsePrinted({"--help"}, options);
    // 0 is not the same as nullopt: help asks the program to exit with success, while nullopt lets
    // the game start. A caller has to test whether a code is present, not whether it is nonzero.
    EXPECT_EQ(parsed.code, 0);
    // These are plain substring searches over the whole help, and case counts. A capitalised word
    // such as PRINT would fail on INT, and CONTEXT on TEXT.
    for (const char* word : {"FLOAT", "INT", "TEXT", "NONNEGATIVE", "POSITIVE", "308"})
        EXPECT_EQ(parsed.out.find(word), std::string::npos) << word << " in\n" << parsed.out;
    // Each phrase has to appear unbroken, with one space between an option and its placeholder.
    // Help text that wraps inside a phrase fails here.
    for (const char* phrase :
         {"--seconds SECONDS", "--autoplay N", "--clock EPOCH", "--start SCREEN", "--data-dir DIR",
          "--renderer RENDERER", "fresh temporary profile, removed at exit",
          "2 a mistake on the command line"})
        EXPECT_NE(parsed.out.find(phrase), std::string::npos) << phrase << " not in\n"
                                                              << parsed.out;
}

// A fake pack (its marker file only), and XDG_DATA_HOME pointed at a folder
// of the test's own, as the player's real data folder.
class DesktopFolders : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test works on a
        // folder that could not be made.
        ASSERT_TRUE(pack_.ok() && home_.ok() && scratch_.ok());
        // The unnamed stream is closed at the end of the statement, so the marker is written out
        // before any test looks for it.
        std::ofstream(pack_.file("logo_mm.jpg")) << "logo";
        // Copied into a string before setenv runs, because the pointer from getenv may not survive
        // a change to that variable.
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg_ = old;
        ::setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
    }
    // Puts the variable back as it was. An empty oldXdg_ means it was not set, which differs from
    // being set to "", so that case removes it.
    void TearDown() override {
        if (oldXdg_)
            ::setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    // Resolves with the fake pack; a temporary data folder it makes is
    // removed again at the end of the test.
    std::optional<DesktopFolderError> resolve(DesktopOptions& options) {
        // The executable path given below has no pack beside it, so a test that names no assets
        // gets the fake pack. Tests of the default lookup must call resolveDesktopFolders
        // themselves.
        if (options.assetsDir.empty()) options.assetsDir = pack_.path();
        auto error = resolveDesktopFolders(options, "/nowhere/hosts/desktop/zorpix");
        // Only folders the resolver made are recorded here; one the test named lies in a fixture
        // folder and is left alone.
        if (options.temporaryDataDir) made_.push_back(options.dataDir);
        return error;
    }
    // The error_code overload reports trouble instead of throwing, and an exception leaving a
    // destructor would end the process.
    ~DesktopFolders() override {
        std::error_code ignored;
        for (const std::string& dir : made_) std::filesystem::remove_all(dir, ignored);
    }
    // Where the player's own data is expected: a zorpix folder under XDG_DATA_HOME, which SetUp
    // has pointed at home_.
    std::string realData() const { return home_.path() + "/zorpix"; }

    // The three folders stay separate so that a path shows its role. The profile test depends on
    // this when it searches a data folder's path for that of home_.
    tide::test::TempFolder pack_{"zx-pack"};
    tide::test::TempFolder home_{"zx-xdg"};
    tide::test::TempFolder scratch_{"zx-scratch"};
    // Empty when the variable was not set before the test.
    std::optional<std::string> oldXdg_;
    std::vector<std::string> made_;
};

// Whole-game runs by the built-in player and headless runs play on a fresh
// profile: 30 rounds once spent the player's rubies and gold and set a false
// high score. A window without the player, and any named folder, use theirs.
TEST_F(DesktopFolders, BuiltInPlayerAndHeadlessRunsGetAFreshTemporaryProfile) {
    // The rows follow one rule: the profile is temporary when the run is headless or autoplay is
    // above 0, and no data folder was named. "window autoplay" (3 rounds, not headless) is
    // temporary, while the last row meets both conditions but names a folder and so keeps it.
    const struct {
        const char* what;
        bool headless;
        int autoplay;
        bool named;
        bool temporary;
    } cases[] = {
        {"window", false, 0, false, false},
        {"window autoplay", false, 3, false, true},
        {"headless", true, 0, false, true},
        {"headless autoplay", true, 30, false, true},
        {"headless autoplay with --data-dir", true, 30, true, false},
    };
    // Folders from earlier rows stay on disk until the fixture goes, so a repeated path would be a
    // real reuse, not a name that had become free.
    std::vector<std::string> temporaries;
    for (const auto& c : cases) {
        DesktopOptions options;
        options.headless = c.headless;
        options.autoplayRounds = c.autoplay;
        const std::string named = scratch_.file(std::string("named-") + c.what);
        if (c.named) options.dataDir = named;
        ASSERT_FALSE(resolve(options)) << c.what;
        EXPECT_EQ(options.temporaryDataDir, c.temporary) << c.what;
        if (c.temporary) {
            EXPECT_TRUE(std::filesystem::is_directory(options.dataDir)) << c.what;
            EXPECT_TRUE(std::filesystem::is_empty(options.dataDir)) << c.what;
            // Searching for home_ anywhere in the path also rules out a temporary folder made
            // inside the player's data folder.
            EXPECT_EQ(options.dataDir.find(home_.path()), std::string::npos) << c.what;
            EXPECT_EQ(std::count(temporaries.begin(), temporaries.end(), options.dataDir), 0)
                << c.what << ": the folder of an earlier run again";
            temporaries.push_back(options.dataDir);
        } else {
            EXPECT_EQ(options.dataDir, c.named ? named : realData()) << c.what;
        }
    }
    // The player's folder was made for the window only.
    std::filesystem::remove_all(realData());
    // One round in a window is enough to call for a temporary profile. With realData() just
    // removed, finding it again would mean this run had created it.
    DesktopOptions again;
    again.autoplayRounds = 1;
    ASSERT_FALSE(resolve(again));
    EXPECT_FALSE(std::filesystem::exists(realData()));
}

// Reading the player's own configuration changes nothing, so a run on a
// temporary profile still uses it.
TEST_F(DesktopFolders, TemporaryProfileStillReadsThePlayersConfiguration) {
    // The player's folder has to exist before the file can be written; the resolver has not run
    // yet.
    std::filesystem::create_directories(realData());
    std::ofstream(realData() + "/zorpix.json") << "{}";
    DesktopOptions options;
    options.headless = true;
    ASSERT_FALSE(resolve(options));
    EXPECT_TRUE(options.temporaryDataDir);
    // Data and configuration part ways here: the profile is temporary, yet the configuration path
    // still leads into the player's folder.
    EXPECT_EQ(options.configFile, realData() + "/zorpix.json");
    DesktopOptions sample;
    sample.headless = true;
    // With the player's file gone the path falls back to the pack's sample. The test writes no
    // such sample, so the fallback path is expected without an error, unlike a missing file named
    // by --config.
    std::filesystem::remove(realData() + "/zorpix.json");
    ASSERT_FALSE(resolve(sample));
    EXPECT_EQ(sample.configFile, pack_.path() + "/zorpix.sample.json");
}

// Without --assets the game looks beside its own executable: installed,
// <prefix>/bin/zorpix reads <prefix>/share/zorpix, from wherever it is
// started; in a build, <build>/hosts/desktop/zorpix reads <build>/assets.
// The installed pack wins where both could serve, and --assets beats both.
TEST_F(DesktopFolders, DefaultPackIsFoundFromTheExecutable) {
    const std::string root = scratch_.path();
    // The build rule goes two folders up from the executable's own. For p/bin/zorpix that is the
    // root, so the "assets" pack there is a true rival to p/share/zorpix and the row shows which
    // one wins. The relative row, opt/./bin/../bin/zorpix, has to come out as opt/share/zorpix.
    const struct {
        const char* what;
        std::vector<std::string> packs;  // folders under root holding a pack
        std::string executable;          // under root
        std::string assets;              // --assets, under root
        std::string expected;            // under root
    } cases[] = {
        {"installed", {"usr/share/zorpix"}, "usr/bin/zorpix", "", "usr/share/zorpix"},
        {"installed by a relative path",
         {"opt/share/zorpix"},
         "opt/./bin/../bin/zorpix",
         "",
         "opt/share/zorpix"},
        {"built", {"build/assets"}, "build/hosts/desktop/zorpix", "", "build/assets"},
        {"installed before built",
         {"p/share/zorpix", "assets"},
         "p/bin/zorpix",
         "",
         "p/share/zorpix"},
        {"--assets over installed", {"q/share/zorpix", "mine"}, "q/bin/zorpix", "mine", "mine"},
    };
    for (const auto& c : cases) {
        for (const std::string& pack : c.packs) {
            std::filesystem::create_directories(root + "/" + pack);
            std::ofstream(root + "/" + pack + "/logo_mm.jpg") << "logo";
        }
        DesktopOptions options;
        options.headless = true;
        if (!c.assets.empty()) options.assetsDir = root + "/" + c.assets;
        // Called directly, since the fixture's resolve would fill in the fake pack and hide the
        // lookup. The next line therefore records the temporary folder itself.
        auto error = resolveDesktopFolders(options, root + "/" + c.executable);
        if (options.temporaryDataDir) made_.push_back(options.dataDir);
        EXPECT_FALSE(error) << c.what << ": " << (error ? error->message : "");
        // Path comparison ignores doubled separators but does not resolve "." or "..", so the
        // relative row passes only if the resolver returned a normalised path.
        EXPECT_EQ(std::filesystem::path(options.assetsDir),
                  std::filesystem::path(root + "/" + c.expected))
            << c.what;
        // Nothing was written to the player's folder, so each row falls back to the sample of the
        // pack it chose.
        EXPECT_EQ(options.configFile, options.assetsDir + "/zorpix.sample.json") << c.what;
        // Starts the next row without old packs: the root "assets" folder of one row would also be
        // a candidate for q/bin/zorpix in the next. The root is made again because scratch_ still
        // refers to it.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
}

// The game started by name from PATH, as a desktop menu starts it, has no
// folder in argv[0]: its own file comes from the system.
TEST(DesktopExecutable, ComesFromTheSystemNotFromArgv) {
    // A bare name has no folder to go by, so an absolute path to an existing file has to come from
    // somewhere other than the argument.
    const std::string self = runningExecutablePath("zorpix");
    EXPECT_TRUE(std::filesystem::path(self).is_absolute()) << self;
    EXPECT_TRUE(std::filesystem::is_regular_file(self)) << self;
}

// A folder or file named on the command line that cannot serve stops the
// game with the usage code and its name; a missing default pack is the
// build's fault (1).
TEST_F(DesktopFolders, UnusableFoldersStopTheGameNamingThem) {
    const std::string empty = scratch_.file("empty");
    std::filesystem::create_directories(empty);
    const std::string file = scratch_.file("a-file");
    std::ofstream(file) << "x";
    // In the rows outside "default pack missing", empty assets mean the fake pack, so the named
    // data folder or configuration is the sole fault. "assets empty with config" names a usable
    // file to show that it does not make up for a bad pack. For /nowhere/hosts/desktop/zorpix the
    // message must list both places tried: share/zorpix beside desktop, and assets two folders up.
    const struct {
        const char* what;
        std::string assets, dataDir, config;
        bool defaultPack;
        int code;
        std::vector<std::string> message;
    } cases[] = {
        {"assets empty", empty, "", "", false, 2, {"--assets: ", empty, "logo_mm.jpg"}},
        {"assets empty with config", empty, "", file, false, 2, {empty, "logo_mm.jpg"}},
        {"assets missing", empty + "/gone", "", "", false, 2, {empty + "/gone", "does not exist"}},
        {"default pack missing",
         "",
         "",
         "",
         true,
         1,
         {"/nowhere/hosts/share/zorpix", "/nowhere/assets", "--assets DIR"}},
        {"data dir is a file", "", file, "", false, 2, {"--data-dir: ", file, "is a file"}},
        {"data dir under a file", "", file + "/sub", "", false, 2, {"cannot make", file + "/sub"}},
        {"config missing", "", "", empty + "/none.json", false, 2, {"--config: ", "none.json"}},
    };
    for (const auto& c : cases) {
        DesktopOptions options;
        options.headless = true;
        options.assetsDir = c.assets;
        options.dataDir = c.dataDir;
        options.configFile = c.config;
        std::optional<DesktopFolderError> error;
        // The fixture's resolve would supply a pack and the missing default could not be seen.
        if (c.defaultPack)
            error = resolveDesktopFolders(options, "/nowhere/hosts/desktop/zorpix");
        else
            error = resolve(options);
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->exitCode, c.code) << c.what;
        for (const std::string& part : c.message)
            EXPECT_NE(error->message.find(part), std::string::npos)
                << c.what << ": \"" << part << "\" not in " << error->message;
        // The rows are headless, and several name no data folder, so success would have set this
        // flag. A refused run must not report a temporary profile.
        EXPECT_FALSE(options.temporaryDataDir) << c.what;
    }
}

}  // namespace
