// The remote switch page: whatever a server answers, the value read for a
// switch is a piece of the page with no ';' in it, and reading never fails.
#include "fuzz/FuzzTarget.h"
#include "profile/GameGroup.h"

ZX_FUZZ_TARGET(const uint8_t* data, size_t size) {
    zxfuzz::quietLog();
    const std::string page = zxfuzz::text(data, size);
    for (const char* name : {"moregames", "", ";", "moregames=1"}) {
        const std::string value = GameGroup::findSwitchValue(page, name);
        zxfuzz::require(value.find(';') == std::string::npos, "a switch value stops at ';'");
        zxfuzz::require(value.empty() || page.find(value) != std::string::npos,
                        "a switch value is a piece of the page");
    }
    return 0;
}
