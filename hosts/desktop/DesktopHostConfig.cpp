/*
 * Loads the host configuration, telling a missing file and a folder apart before
 * HostConfig::loadFile parses it, so that each gets its own message.
 */
#include "DesktopHostConfig.h"

#include <filesystem>
#include <system_error>

std::optional<HostConfig> DesktopHostConfig::load(const std::string& path, std::string& error) {
    // The error_code forms keep these checks from throwing; a path that cannot be examined counts
    // as not found.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error =
            "configuration file not found: " + path +
            " (copy zorpix.sample.json there and fill in the identifiers, or pass --config FILE)";
        return std::nullopt;
    }
    if (std::filesystem::is_directory(path, ec)) {
        error = "configuration path is a folder, not a file: " + path;
        return std::nullopt;
    }
    std::string reason;
    auto config = HostConfig::loadFile(path, &reason);
    if (!config) error = "bad configuration file " + reason;
    return config;
}
