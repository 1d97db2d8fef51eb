// UTF-8, UTF-16 and UTF-32 conversions: whatever comes in, what comes out is
// well-formed, and well-formed text survives a round trip unchanged.
#include "engine/base/Utf8.h"
#include "fuzz/FuzzTarget.h"

ZX_FUZZ_TARGET(const uint8_t* data, size_t size) {
    const std::string bytes = zxfuzz::text(data, size);
    const bool valid = tide::isValidUtf8(bytes);

    bool clean = false;
    const std::u16string u16 = tide::utf8ToUtf16(bytes, &clean);
    zxfuzz::require(clean == valid, "clean exactly when valid");
    const std::string back = tide::utf16ToUtf8(u16);
    zxfuzz::require(tide::isValidUtf8(back), "UTF-16 comes back as valid UTF-8");
    // Only valid input has to come back the same: malformed bytes cannot, since whatever comes
    // back must itself be valid.
    if (valid) zxfuzz::require(back == bytes, "valid text survives UTF-16");

    const std::string back32 = tide::utf32ToUtf8(tide::utf8ToUtf32(bytes));
    zxfuzz::require(tide::isValidUtf8(back32), "UTF-32 comes back as valid UTF-8");
    if (valid) zxfuzz::require(back32 == bytes, "valid text survives UTF-32");

    // decodeUtf8 moves i itself, so the loop has no step of its own. A call that left i where it
    // was would loop for ever; the check turns that into a reported failure.
    for (size_t i = 0; i < bytes.size();) {
        const size_t before = i;
        tide::decodeUtf8(bytes, i);
        zxfuzz::require(i > before && i <= bytes.size(), "decoding moves on within the text");
    }

    // The same bytes read as UTF-16 and UTF-32 units, surrogates and all.
    std::u16string units16(size / 2, u'\0');
    // Each unit takes its low byte first: 3D D8 gives 0xD83D, half of a surrogate pair. size / 2
    // drops an odd last byte, so no read passes the end.
    for (size_t i = 0; i < units16.size(); ++i)
        units16[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    zxfuzz::require(tide::isValidUtf8(tide::utf16ToUtf8(units16)), "any UTF-16 gives valid UTF-8");
    std::u32string units32(size / 4, U'\0');
    // Each byte is widened to uint32_t before its shift, as a byte of 0x80 or more moved up 24
    // bits does not fit an int. FF FF FF FF gives a value far past 0x10FFFF, the last code point.
    for (size_t i = 0; i < units32.size(); ++i)
        units32[i] = static_cast<char32_t>(uint32_t(data[4 * i]) | uint32_t(data[4 * i + 1]) << 8 |
                                           uint32_t(data[4 * i + 2]) << 16 |
                                           uint32_t(data[4 * i + 3]) << 24);
    zxfuzz::require(tide::isValidUtf8(tide::utf32ToUtf8(units32)), "any UTF-32 gives valid UTF-8");
    std::string appended;
    for (char32_t code : units32) tide::appendUtf8(appended, code);
    zxfuzz::require(tide::isValidUtf8(appended), "appending any code point stays valid");
    return 0;
}
