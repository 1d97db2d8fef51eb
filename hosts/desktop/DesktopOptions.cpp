/*
 * Turns the command line into a DesktopOptions and then settles which folders the run uses.
 * parseDesktopOptions checks the values, prints a mistake itself and returns an exit code, or
 * nullopt to go on. resolveDesktopFolders must come after it, since an empty path there means the
 * option was not given; it fills in the assets, the configuration and the data folder in that
 * order, because the fallback configuration lies in the asset folder. It can create folders on
 * disk, and hands its error back instead of printing it.
 */
#include "DesktopOptions.h"

#include <stdlib.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/ScreenDirectory.h"
#include "profile/GameLanguage.h"

namespace fs = std::filesystem;

// The way from the installed executable's folder to the installed pack; the
// build passes the one its install folders give.
#ifndef ZX_ASSETS_FROM_BINDIR
#define ZX_ASSETS_FROM_BINDIR "../share/zorpix"
#endif

namespace {

// The file of the pack the game shows first: a folder without it is no pack.
constexpr const char* kPackMarker = "logo_mm.jpg";

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
    return text;
}

// A check with its own message and no type suffix in the help: CLI11's
// ranges print the limits of a double, which tell a player nothing. The
// message is "\"VALUE\" is not NOUN; give WHAT" (CLI11 puts the option's
// name in front).
CLI::Validator valueCheck(std::function<bool(const std::string&)> accepts, std::string noun,
                          std::string what) {
    // CLI11 takes an empty result as a pass and any other text as the error message. The lambda
    // owns its captures because the app keeps the validator after this function has returned.
    return CLI::Validator(
        [accepts = std::move(accepts), noun = std::move(noun),
         what = std::move(what)](std::string& value) -> std::string {
            if (accepts(value)) return "";
            return "\"" + value + "\" is not " + noun + "; give " + what;
        },
        "");
}

// The whole text must be a number: "2.5" passes, while "2.5s" leaves end on the "s". "inf" and
// "nan" fail isfinite, and "1e999" sets errno to ERANGE. errno is cleared first because strtod
// leaves it alone on success, so an old value would look like a failure.
bool isPositiveSeconds(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value) && value > 0;
}

// Both limits are included. "12.5" is refused because reading stops at the point, and a number too
// big for long long because errno is set. Empty text must be refused up front: strtoll would read
// it as 0 with end on the terminator, and the range of --clock would let that through.
bool isWholeNumber(const std::string& text, long long least, long long most) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= least && value <= most;
}

// One line for each kind of mistake CLI11 reports in its own words.
std::string usageMessage(const CLI::ParseError& error, const CLI::App& app) {
    const std::string what = error.what();
    const std::string name = error.get_name();
    // Leftover words are split by their first character: "--foo" is reported as an unknown option,
    // "foo" as an unexpected argument.
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        const std::vector<std::string> extra = app.remaining();
        const std::string first = extra.empty() ? what : extra.front();
        if (!first.empty() && first[0] == '-') return "unknown option " + first;
        return "unexpected argument \"" + first + "\" (every option starts with --)";
    }
    // "--seconds: 1 required SECONDS missing", "--seconds: At Most 1 required but received 2"
    const size_t colon = what.find(':');
    const std::string option = colon == std::string::npos ? "" : what.substr(0, colon);
    // CLI11 uses one error type for too few and too many values, so the word "missing" in its text
    // decides. The first example above becomes "--seconds needs a value (SECONDS): see --help",
    // the second "--seconds is given more than once; give it once". This depends on CLI11's
    // wording, so check it when the library is updated.
    if (name == "ArgumentMismatch" && option.rfind("--", 0) == 0) {
        if (what.find("missing") != std::string::npos) {
            const CLI::Option* opt = app.get_option_no_throw(option);
            return option + " needs a value" +
                   (opt ? " (" + opt->get_type_name() + "): see --help" : "");
        }
        return option + " is given more than once; give it once";
    }
    return what;
}

}  // namespace

// CLI11 writes through references into options, so after a returned exit code options may be
// partly filled. Asking for help also returns a code, not nullopt, so the caller stops there too.
std::optional<int> parseDesktopOptions(int argc, char** argv, DesktopOptions& options) {
    CLI::App app{"zorpix: a bubble shooter. With no options it plays in a window."};
    app.footer(
        "Exit codes: 0 done; 1 the game could not start or its run failed; 2 a mistake on the "
        "command line (the message names it); 3 the built-in player found the game stuck.");
    // Refuses an empty value such as --data-dir "", which resolveDesktopFolders could not tell
    // from an option left out.
    const auto named = valueCheck([](const std::string& v) { return !v.empty(); }, "a name",
                                  "the name of a folder or file");
    app.add_option("--data-dir", options.dataDir,
                   "folder of the player's progress, made if missing (default: $XDG_DATA_HOME/"
                   "zorpix, else ~/.local/share/zorpix); without it, --autoplay and --headless "
                   "runs play on a fresh temporary profile, removed at exit")
        ->type_name("DIR")
        ->check(named);
    app.add_option("--assets", options.assetsDir,
                   "folder of the game's pictures and sounds (default: the installed pack, "
                   "<prefix>/share/zorpix, or the one the build writes, <build>/assets)")
        ->type_name("DIR")
        ->check(named);
    app.add_option("--config", options.configFile,
                   "the identifiers and addresses, a JSON file like zorpix.sample.json "
                   "(default: zorpix.json in the data folder, else the sample in the asset "
                   "folder)")
        ->type_name("FILE")
        ->check(named);
    app.add_flag("--headless", options.headless,
                 "no window and no sound device; fixed 1/60 s frames as fast as possible");
    const std::string secondsWhat = "seconds, e.g. 2.5, or leave --seconds out to play to the end";
    app.add_option("--seconds", options.seconds,
                   "stop after SECONDS of game time (a number above 0, e.g. 2.5); without it a "
                   "window plays until it is closed, --autoplay until its rounds are done and "
                   "--headless for 10 s")
        ->type_name("SECONDS")
        ->check(valueCheck(isPositiveSeconds, "a length of game time above 0", secondsWhat));
    app.add_option("--screenshot", options.screenshot,
                   "with --headless: save the last frame as a PNG picture")
        ->type_name("FILE")
        ->check(named);
    app.add_flag("--draw", options.draw,
                 "with --headless: draw every frame offscreen with the software renderer, as a "
                 "window would (only what changed), and add drawn_frames and draw_ms_per_frame "
                 "to the --autoplay line");
    // Read into a local because 0 is a valid time: only the option's count, looked at after
    // parsing, tells --clock 0 from no --clock.
    int64_t clock = 0;
    auto* clockOption =
        app.add_option("--clock", clock,
                       "start the wall clock at EPOCH (whole seconds since 1970, e.g. "
                       "1798000000); it then advances with game time, so that a run replays")
            ->type_name("EPOCH")
            ->check(valueCheck(
                [](const std::string& v) { return isWholeNumber(v, LLONG_MIN, LLONG_MAX); },
                "a time", "whole seconds since 1970, e.g. 1798000000"));
    // One list feeds the help text, the check and the error message, so the three cannot drift
    // apart.
    const std::vector<std::string> screens = ScreenDirectory::names();
    app.add_option("--start", options.start,
                   "start in SCREEN instead of the logo: " + joined(screens))
        ->type_name("SCREEN")
        ->check(valueCheck(
            [screens](const std::string& v) {
                return std::find(screens.begin(), screens.end(), v) != screens.end();
            },
            "a screen", "one of " + joined(screens)));
    // 0 is refused because resolveDesktopFolders takes a count above 0 as the sign of a built-in
    // player run. The upper limit is the largest int.
    app.add_option("--autoplay", options.autoplayRounds,
                   "a built-in player plays N rounds (a whole number, 1 or more) and prints one "
                   "JSON line of figures")
        ->type_name("N")
        ->check(valueCheck([](const std::string& v) { return isWholeNumber(v, 1, INT_MAX); },
                           "a number of rounds", "a whole number, 1 or more"));
    // DesktopHostBridge::parseBillingAnswer knows the first three but gives nullopt for "random",
    // so code that reads this option has to handle "random" separately.
    const std::vector<std::string> answers = {"approve", "fail", "cancel", "random"};
    app.add_option("--billing", options.billing,
                   "answer every purchase with ANSWER: approve, fail, cancel, or random (mostly "
                   "approve, drawn from the --clock start) (default: a window asks, a headless "
                   "run cancels)")
        ->type_name("ANSWER")
        ->check(valueCheck(
            [answers](const std::string& v) {
                return std::find(answers.begin(), answers.end(), v) != answers.end();
            },
            "an answer", "one of " + joined(answers)));
    std::string renderer = "auto";
    app.add_option("--renderer", renderer,
                   "how the window draws: auto (the graphics card, unless its OpenGL is a "
                   "software rasteriser such as llvmpipe), gpu (the graphics card whatever it "
                   "is) or software (SDL's software renderer, cheapest without a graphics card)")
        ->type_name("RENDERER")
        ->check(valueCheck(
            [](const std::string& v) { return tide::rendererChoiceNamed(v).has_value(); },
            "a renderer", "one of auto, gpu, software"));
    app.add_option("--lang", options.language,
                   "the language of the game's texts and pictures: zh (Chinese) or en "
                   "(English) (default: Chinese when the locale, LC_ALL, LC_MESSAGES or LANG, "
                   "starts with zh, else English)")
        ->type_name("LANG")
        ->check(valueCheck(GameLanguage::isKnown, "a language", "zh or en"));
    // The help exceptions derive from ParseError, so they must be caught before it; otherwise
    // --help would be printed as a mistake and return the usage code. app.exit prints the help and
    // returns the code for success.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "zorpix: " << usageMessage(e, app) << "\n";
        return kUsageExitCode;
    }
    if (clockOption->count() > 0) options.clockStart = clock;
    // The dereference needs a known name. The check guarantees that for a name given by the
    // player, but it does not run on the default, so "auto" must stay a name that
    // rendererChoiceNamed accepts.
    options.renderer = *tide::rendererChoiceNamed(renderer);
    // Rules that join two options are tested after parsing, when both are known whatever their
    // order on the command line.
    if (options.draw && !options.headless) {
        std::cerr << "zorpix: --draw needs --headless (a window draws its frames anyway)\n";
        return kUsageExitCode;
    }
    if (!options.screenshot.empty() && !options.headless) {
        std::cerr << "zorpix: --screenshot needs --headless (a window's frames are not saved)\n";
        return kUsageExitCode;
    }
    return std::nullopt;
}

namespace {

// A variable that is set but empty counts as unset. With neither of them the result is a relative
// path, so the data lands in the working folder.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "zorpix").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "zorpix").string();
    return "zorpix-data";
}

// The error_code form makes a folder that cannot be read count as holding no pack, where the other
// form would throw.
bool holdsPack(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / kPackMarker, ec);
}

// Why `dir` is no pack, as the end of a sentence about it.
std::string whatIsWrong(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec)
               ? " does not hold the game's pack (no " + std::string(kPackMarker) + " in it)"
               : " does not exist";
}

// Where the pack is when nobody says, in the order tried: installed, the
// data folder reached from the executable's bin folder
// (<prefix>/share/zorpix); in a build, <build>/assets beside
// <build>/hosts/desktop/zorpix.
std::vector<fs::path> defaultAssetFolders(const std::string& executablePath) {
    std::error_code ec;
    // Resolves symbolic links, so a link to the executable placed in another folder still leads to
    // the pack beside the real one. If that fails, the plain absolute path is used.
    fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
    if (ec || exe.empty()) exe = fs::absolute(fs::path(executablePath), ec);
    const fs::path bin = exe.parent_path();
    // With the default macro, /usr/bin/zorpix gives /usr/bin/../share/zorpix, which
    // lexically_normal shortens to /usr/share/zorpix. For /b/hosts/desktop/zorpix, bin is
    // /b/hosts/desktop, and two steps up give /b/assets.
    return {(bin / ZX_ASSETS_FROM_BINDIR).lexically_normal(),
            bin.parent_path().parent_path() / "assets"};
}

// Tries a real write, because permission bits alone do not show a read-only mount. The probe file
// is removed again, and a failure to remove it does not change the answer.
bool isWritableFolder(const fs::path& dir) {
    const fs::path probe = dir / ".write-test";
    std::ofstream out(probe);
    if (!out) return false;
    out.close();
    std::error_code ignored;
    fs::remove(probe, ignored);
    return true;
}

// A new folder only this user can enter, under a name no other process can
// guess or take first (mkdtemp). Empty when none could be made.
std::string makeTemporaryFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "zorpix-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

}  // namespace

// The /proc link names the real file even when the shell found the program through PATH and
// argv[0] is just "zorpix". argv0 serves where the link cannot be read, and a null argv0 gives
// empty text.
std::string runningExecutablePath(const char* argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self.string();
    return argv0 ? argv0 : "";
}

// Returns nullopt when all folders are settled. Otherwise the error carries the exit code: the
// usage code for a path the player named, 1 for a default that did not work out. Paths filled in
// before the error stay in options.
std::optional<DesktopFolderError> resolveDesktopFolders(DesktopOptions& options,
                                                        const std::string& executablePath) {
    std::error_code ec;
    // A folder given with --assets is the only one tried: if it holds no pack the run stops and
    // does not fall back to a default. Of the defaults, the first with a pack wins, so an
    // installed pack goes before a built one.
    const bool assetsGiven = !options.assetsDir.empty();
    if (!assetsGiven) {
        const std::vector<fs::path> candidates = defaultAssetFolders(executablePath);
        auto found = std::find_if(candidates.begin(), candidates.end(), holdsPack);
        if (found == candidates.end()) {
            return DesktopFolderError{"no game pack (" + std::string(kPackMarker) + ") in " +
                                          candidates[0].string() + " (installed) or " +
                                          candidates[1].string() +
                                          " (built); reinstall or build the game "
                                          "(scripts/play), or pass --assets DIR",
                                      1};
        }
        options.assetsDir = found->string();
    } else if (!holdsPack(options.assetsDir)) {
        return DesktopFolderError{"--assets: the folder " + options.assetsDir +
                                      whatIsWrong(options.assetsDir) +
                                      "; give the folder the build wrote, <build>/assets",
                                  kUsageExitCode};
    }

    // Tested before any data folder is made, so a mistyped --config leaves nothing behind on disk.
    if (!options.configFile.empty() && !fs::is_regular_file(options.configFile, ec))
        return DesktopFolderError{"--config: no file " + options.configFile, kUsageExitCode};

    const bool dataGiven = !options.dataDir.empty();
    if (options.configFile.empty()) {
        // The player's own configuration is read even by a run on a
        // temporary profile: reading it changes nothing.
        const fs::path own =
            fs::path(dataGiven ? options.dataDir : defaultDataDir()) / "zorpix.json";
        const fs::path sample = fs::path(options.assetsDir) / "zorpix.sample.json";
        // Needs assetsDir, which was filled in above. Whether the sample exists is not checked
        // here.
        options.configFile = fs::is_regular_file(own, ec) ? own.string() : sample.string();
    }

    // Without --data-dir such a run must not touch the player's saved progress, so it gets a new
    // folder. temporaryDataDir tells the caller that this folder is to be removed at the end. The
    // checks below are skipped because mkdtemp has just made the folder for this user.
    if (!dataGiven && (options.autoplayRounds > 0 || options.headless)) {
        options.dataDir = makeTemporaryFolder();
        if (options.dataDir.empty())
            return DesktopFolderError{"cannot make a temporary data folder in " +
                                          fs::temp_directory_path(ec).string() +
                                          "; pass --data-dir DIR",
                                      1};
        options.temporaryDataDir = true;
        return std::nullopt;
    }

    if (!dataGiven) options.dataDir = defaultDataDir();
    // A folder named on the command line is a usage mistake; the default
    // one failing is the machine's, and --data-dir is the way round it.
    const std::string prefix = dataGiven ? "--data-dir: " : "";
    const std::string hint = dataGiven ? "" : " (pass --data-dir DIR)";
    const int code = dataGiven ? kUsageExitCode : 1;
    // Tested before the folder is made, so that a file in the way gets a plain message of its own.
    if (fs::exists(options.dataDir, ec) && !fs::is_directory(options.dataDir, ec))
        return DesktopFolderError{prefix + options.dataDir + " is a file, not a folder" + hint,
                                  code};
    // Kept apart from ec, which the next call overwrites, so that the reason is still there for
    // the message. Whether the folder is there afterwards decides, so one that already existed
    // passes.
    std::error_code made;
    fs::create_directories(options.dataDir, made);
    if (!fs::is_directory(options.dataDir, ec))
        return DesktopFolderError{prefix + "cannot make the data folder " + options.dataDir + ": " +
                                      made.message() + hint,
                                  code};
    // An existing folder can still refuse writes, and this finds that out before the game starts
    // and has progress to save.
    if (!isWritableFolder(options.dataDir))
        return DesktopFolderError{
            prefix + "the data folder " + options.dataDir + " is not writable" + hint, code};
    return std::nullopt;
}
