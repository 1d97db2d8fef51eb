#pragma once

#include <optional>
#include <string>

#include "platform/HostConfig.h"

// The desktop host's configuration file: the identifiers and addresses the
// game hands to the analytics and billing stand-ins, in the JSON format of
// HostConfig (a copy of zorpix.sample.json with real values).
class DesktopHostConfig {
  public:
    // Reads `path`. A missing file, malformed JSON or a missing or mistyped
    // field gives nullopt and, in `error`, a message naming the file and the
    // fault that a player can act on. Never throws.
    static std::optional<HostConfig> load(const std::string& path, std::string& error);

    DesktopHostConfig() = delete;
};
