// The host's configuration file (JSON): nothing it holds may throw past the
// parser or abort the process; an accepted one has every field.
#include "fuzz/FuzzTarget.h"
#include "platform/HostConfig.h"

ZX_FUZZ_TARGET(const uint8_t* data, size_t size) {
    zxfuzz::quietLog();
    std::string error;
    std::optional<HostConfig> config = HostConfig::fromJson(zxfuzz::text(data, size), &error);
    zxfuzz::require(config.has_value() || !error.empty(), "a refusal says why");
    return 0;
}
