#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the desktop game was asked to do on its command line.
struct DesktopOptions {
    std::string dataDir;     // the player's data; default: the user's XDG data folder
    std::string assetsDir;   // default: the generated pack beside the build
    std::string configFile;  // identifiers and addresses; default: data folder, then the sample
    bool headless = false;   // logic-only backend, no window, no audio device
    double seconds = 0;      // stop after this much game time (0: until the game ends)
    std::string screenshot;  // with --headless: save the last frame as PNG
    std::optional<int64_t> clockStart;  // wall clock start (seconds since 1970)
    std::string start;                  // developer's start screen (a ScreenDirectory name)
    int autoplayRounds = 0;             // built-in player
    std::string billing;                // headless purchase answer: approve, fail or cancel
};

// Parses argv; on --help or an error prints to stdout/stderr and returns the
// exit code to leave with, otherwise nullopt and fills `options`.
std::optional<int> parseDesktopOptions(int argc, char** argv, DesktopOptions& options);

// Fills in the default folders and checks them: the asset folder must exist
// and hold the pack, the data folder must be creatable and writable. Returns
// an error text, or an empty text when all is well.
std::string resolveDesktopFolders(DesktopOptions& options, const std::string& executablePath);
