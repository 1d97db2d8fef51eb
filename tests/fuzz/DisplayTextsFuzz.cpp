// The display texts file ("describle.xml"): whatever it holds, a lookup gives
// valid UTF-8 without NUL, the default when the entry cannot be that.
#include <cctype>
#include <vector>

#include "engine/base/Utf8.h"
#include "fuzz/FuzzEngine.h"
#include "profile/TTUserDefault.h"

ZX_FUZZ_TARGET(const uint8_t* data, size_t size) {
    zxfuzz::engine();
    zxfuzz::writeFile(zxfuzz::scratch().file("describle.xml"), data, size);
    // The names of the first few elements, and keys the game looks up.
    const std::string xml = zxfuzz::text(data, size);
    std::vector<std::string> keys = {"notEnoughRuby", "notEnoughGold", ""};
    for (size_t at = xml.find('<'); at != std::string::npos && keys.size() < 12;
         at = xml.find('<', at + 1)) {
        size_t end = at + 1;
        while (end < xml.size() && (std::isalnum(static_cast<unsigned char>(xml[end])) ||
                                    xml[end] == '_' || xml[end] == '-'))
            ++end;
        if (end > at + 1) keys.push_back(xml.substr(at + 1, end - at - 1));
    }
    for (const std::string& key : keys) {
        const std::string value = TTUserDefault::getStringForKey(key.c_str(), "default");
        zxfuzz::require(tide::isValidUtf8(value), "a text is valid UTF-8");
        zxfuzz::require(value.find('\0') == std::string::npos, "a text holds no NUL");
    }
    return 0;
}
