#include "DesktopOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/ScreenDirectory.h"

namespace fs = std::filesystem;

std::optional<int> parseDesktopOptions(int argc, char** argv, DesktopOptions& options) {
    CLI::App app{"zorpix: a bubble shooter. With no options it plays in a window."};
    app.add_option("--data-dir", options.dataDir, "folder for the player's progress");
    app.add_option("--assets", options.assetsDir, "folder of the game's pictures and sounds");
    app.add_option("--config", options.configFile, "identifiers and addresses (JSON)");
    app.add_flag("--headless", options.headless,
                 "no window and no sound device; fixed 1/60 s frames as fast as possible");
    app.add_option("--seconds", options.seconds, "stop after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", options.screenshot,
                   "with --headless: save the last frame (PNG)");
    int64_t clock = 0;
    auto* clockOption = app.add_option("--clock", clock,
                                       "start the wall clock at this time (seconds since 1970); "
                                       "it then advances with game time");
    const std::vector<std::string> screens = ScreenDirectory::names();
    std::string screenList;
    for (const std::string& name : screens) screenList += (screenList.empty() ? "" : ", ") + name;
    app.add_option("--start", options.start, "start in a screen directly (" + screenList + ")")
        ->check(CLI::IsMember(screens));
    app.add_option("--autoplay", options.autoplayRounds, "a built-in player plays N rounds")
        ->check(CLI::PositiveNumber);
    app.add_option("--billing", options.billing, "headless answer to a purchase")
        ->check(CLI::IsMember({"approve", "fail", "cancel"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (clockOption->count() > 0) options.clockStart = clock;
    if (!options.screenshot.empty() && !options.headless) {
        std::cerr << "--screenshot needs --headless\n";
        return 2;
    }
    return std::nullopt;
}

namespace {

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "zorpix").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "zorpix").string();
    return "zorpix-data";
}

bool isWritableFolder(const fs::path& dir) {
    const fs::path probe = dir / ".write-test";
    std::ofstream out(probe);
    if (!out) return false;
    out.close();
    std::error_code ignored;
    fs::remove(probe, ignored);
    return true;
}

}  // namespace

std::string resolveDesktopFolders(DesktopOptions& options, const std::string& executablePath) {
    std::error_code ec;
    if (options.assetsDir.empty()) {
        // The build writes the pack to <build>/assets; the game is <build>/hosts/desktop/zorpix.
        fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
        options.assetsDir = (exe.parent_path().parent_path().parent_path() / "assets").string();
    }
    if (!fs::is_directory(options.assetsDir, ec))
        return "asset folder not found: " + options.assetsDir +
               " (build the game, or pass --assets DIR)";

    if (options.dataDir.empty()) options.dataDir = defaultDataDir();
    fs::create_directories(options.dataDir, ec);
    if (!fs::is_directory(options.dataDir, ec) || !isWritableFolder(options.dataDir))
        return "data folder is not writable: " + options.dataDir + " (pass --data-dir DIR)";

    if (options.configFile.empty()) {
        const fs::path own = fs::path(options.dataDir) / "zorpix.json";
        const fs::path sample = fs::path(options.assetsDir) / "zorpix.sample.json";
        options.configFile = fs::exists(own, ec) ? own.string() : sample.string();
    }
    return "";
}
