#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/backend/sdl/RendererChoice.h"

// What the desktop game was asked to do on its command line.
struct DesktopOptions {
    std::string dataDir;     // the player's data; default: the user's XDG data folder
    std::string assetsDir;   // default: the installed pack, else the one beside the build
    std::string configFile;  // identifiers and addresses; default: data folder, then the sample
    bool headless = false;   // logic-only backend, no window, no audio device
    double seconds = 0;      // stop after this much game time (0: not given)
    std::string screenshot;  // with --headless: save the last frame as PNG
    bool draw = false;       // with --headless: draw every frame offscreen, to measure it
    std::optional<int64_t> clockStart;  // wall clock start (seconds since 1970)
    std::string start;                  // developer's start screen (a ScreenDirectory name)
    int autoplayRounds = 0;             // built-in player
    std::string billing;                // purchase answer: approve, fail, cancel or random
    tide::SdlRendererChoice renderer = tide::SdlRendererChoice::Auto;  // the window's
    std::string language;  // "zh" or "en"; empty: the system locale decides
    // Set by resolveDesktopFolders when dataDir is a fresh folder made for
    // this run only; the host removes it at exit.
    bool temporaryDataDir = false;
};

// The exit code of every mistake on the command line.
constexpr int kUsageExitCode = 2;

// Parses argv; on --help prints the help and returns 0, on a mistake prints
// one line naming it to stderr and returns kUsageExitCode; otherwise nullopt
// and fills `options`.
std::optional<int> parseDesktopOptions(int argc, char** argv, DesktopOptions& options);

// Why the game cannot start with the folders it was given, and the exit code:
// kUsageExitCode for a folder or file named on the command line, 1 for a
// default one.
struct DesktopFolderError {
    std::string message;
    int exitCode = 1;
};

// The running program's own file, from the system (/proc/self/exe); argv0
// only where the system does not say. A game started by name from PATH, as
// a desktop menu does, has no folder in argv[0].
std::string runningExecutablePath(const char* argv0);

// Fills in the default folders and checks them: the asset folder must hold
// the pack (by default the installed one, <prefix>/share/zorpix for
// <prefix>/bin/zorpix, else <build>/assets for <build>/hosts/desktop/zorpix,
// both found from `executablePath`), a --config file must exist, the data
// folder must be creatable and writable. Without --data-dir, built-in
// player and headless runs get a fresh temporary data folder
// (temporaryDataDir), so that they never touch the player's own progress.
std::optional<DesktopFolderError> resolveDesktopFolders(DesktopOptions& options,
                                                        const std::string& executablePath);
