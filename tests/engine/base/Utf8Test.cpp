/*
 * Checks the conversions between UTF-8, UTF-16 and UTF-32 against tables of byte strings and the
 * text they should give. One shared table drives two tests: the first compares each decoding with
 * its expected form, the second encodes the result back and looks at what changed. Smaller tables
 * cover decoding from an index, lone surrogates in UTF-16 and the length limits of the encoder,
 * and a last test walks the Unicode range. Strings become hex or plain numbers before they are
 * compared, so a mismatch can be read in the output.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tide {
namespace {

// Bytes as hex, so a failing case shows what was produced.
std::string hex(const std::string& bytes) {
    static const char* const kDigits = "0123456789ABCDEF";
    std::string out;
    // The loop variable must be unsigned: where char is signed, 0xE9 would be negative and b >> 4
    // would index before the start of kDigits. As unsigned it gives 14 and 9, so "E9".
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

// Keeps UTF-16 as code units and does not join pairs: U+1F600 becomes the two entries 0xD83D and
// 0xDE00, so a wrong split shows up in the comparison.
std::vector<unsigned> units(const std::u16string& text) {
    return std::vector<unsigned>(text.begin(), text.end());
}

std::vector<unsigned> units(const std::u32string& text) {
    return std::vector<unsigned>(text.begin(), text.end());
}

constexpr char16_t kFFFD16 = 0xFFFD;

// The expected forms are written as compiler literals, independent of the
// code under test. A replaced byte gives exactly one U+FFFD.
struct DecodeCase {
    const char* name;
    std::string utf8;
    std::u32string codes;
    std::u16string utf16;
    // True when decoding replaces no byte. The decoded text alone cannot tell: the bytes EF BF BD
    // decode to U+FFFD and are still clean.
    bool clean;
};

// Two rules for new rows. A hex escape takes in all the hex digits that follow it, so a literal is
// split before a text character such as 5, b or A; "\xAC5" would be one escape. Text holding a NUL
// needs an explicit length, because construction from a bare literal stops at the first NUL.
const DecodeCase kDecodeCases[] = {
    {"empty", "", U"", u"", true},
    {"ASCII", "Go 1!", U"Go 1!", u"Go 1!", true},
    {"embedded NUL", std::string("a\0b", 3), std::u32string(U"a\0b", 3), std::u16string(u"a\0b", 3),
     true},
    {"two bytes", "caf\xC3\xA9", U"caf\u00E9", u"caf\u00E9", true},
    {"three bytes",
     "\xE2\x82\xAC"
     "5",
     U"\u20AC5", u"\u20AC5", true},
    {"Chinese coins", "\xE9\x87\x91\xE5\xB8\x81", U"\u91D1\u5E01", u"\u91D1\u5E01", true},
    {"emoji becomes a surrogate pair", "\xF0\x9F\x98\x80!", U"\U0001F600!", u"\U0001F600!", true},
    {"boundaries of each length",
     "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
     U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF",
     u"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF", true},
    {"last code point before the surrogates", "\xED\x9F\xBF", U"\uD7FF", u"\uD7FF", true},
    {"a U+FFFD in the text is not a replacement", "\xEF\xBF\xBD", U"\uFFFD", u"\uFFFD", true},

    {"lone continuation byte",
     "a\x80"
     "b",
     U"a\uFFFDb", u"a\uFFFDb", false},
    {"byte that never starts a sequence", "\xFF\xFE", U"\uFFFD\uFFFD", u"\uFFFD\uFFFD", false},
    {"five-byte form", "\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD",
     u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"truncated at the end", "\xE9\x87", U"\uFFFD\uFFFD", u"\uFFFD\uFFFD", false},
    {"truncated emoji", "x\xF0\x9F\x98", U"x\uFFFD\uFFFD\uFFFD", u"x\uFFFD\uFFFD\uFFFD", false},
    {"truncated before ASCII",
     "\xE9\x87"
     "A\xE5\xB8\x81",
     U"\uFFFD\uFFFDA\u5E01", u"\uFFFD\uFFFDA\u5E01", false},
    {"sequence broken by ASCII",
     "\xE9"
     "A\x91",
     U"\uFFFDA\uFFFD", u"\uFFFDA\uFFFD", false},
    {"lead byte followed by a lead byte", "\xC3\xC3\xA9", U"\uFFFD\u00E9", u"\uFFFD\u00E9", false},
    {"overlong NUL", "\xC0\x80", U"\uFFFD\uFFFD", u"\uFFFD\uFFFD", false},
    {"overlong two-byte", "\xC1\xBF", U"\uFFFD\uFFFD", u"\uFFFD\uFFFD", false},
    {"overlong slash in three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD",
     false},
    {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD",
     u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"encoded high surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD", false},
    {"encoded low surrogate", "\xED\xBF\xBF", U"\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD", false},
    {"surrogate pair encoded separately", "\xED\xA0\xBD\xED\xB8\x80",
     U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"just past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD",
     u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"largest four-byte form", "\xF7\xBF\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD",
     u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
};

TEST(Utf8Test, DecodesWellFormedTextAndReplacesEachMalformedByte) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(units(utf8ToUtf32(c.utf8)), units(c.codes));
        // Starts as the opposite of the expected value, so the check below fails if utf8ToUtf16
        // leaves the flag unwritten, for clean and malformed rows alike.
        bool clean = !c.clean;
        EXPECT_EQ(units(utf8ToUtf16(c.utf8, &clean)), units(c.utf16));
        EXPECT_EQ(clean, c.clean);
        EXPECT_EQ(units(utf8ToUtf16(c.utf8)), units(c.utf16));  // the flag is optional
        // Validation must agree with the decoder's flag: a truncated emoji is false in both, an
        // encoded U+FFFD is true in both.
        EXPECT_EQ(isValidUtf8(c.utf8), c.clean) << hex(c.utf8);
    }
}

TEST(Utf8Test, ReplacedTextEncodesBackToWellFormedUtf8) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        // The route through UTF-32 gives the reference bytes, and the route through UTF-16 must
        // match them. For a stray 0x80 between a and b, both give 61 EF BF BD 62.
        const std::string again = utf32ToUtf8(utf8ToUtf32(c.utf8));
        EXPECT_EQ(hex(utf16ToUtf8(utf8ToUtf16(c.utf8))), hex(again));
        bool clean = false;
        // Decoding a second time must change nothing: the replacements are now ordinary three-byte
        // text, so the units stay the same and the flag turns true.
        EXPECT_EQ(units(utf8ToUtf16(again, &clean)), units(c.utf16));
        EXPECT_TRUE(clean);
        // Malformed input cannot come back byte for byte: the two bytes E9 87 grow to six, so only
        // clean rows are compared with their source.
        if (c.clean) {
            EXPECT_EQ(hex(again), hex(c.utf8));
        }
    }
}

// decodeUtf8 takes the index by reference and moves it, so repeated calls walk a string. On E9 87
// the first call gives U+FFFD and index 1, the second U+FFFD and index 2, matching the two
// replacements in the shared table.
TEST(Utf8Test, DecodeAdvancesPastOneCodePointOrOneBadByte) {
    struct Case {
        const char* text;
        size_t start;
        char32_t code;
        size_t next;
    } cases[] = {
        {"a", 0, U'a', 1},
        {"\xE9\x87\x91\xE5\xB8\x81", 3, 0x5E01, 6},
        {"x\xF0\x9F\x98\x80", 1, 0x1F600, 5},
        {"\xE9\x87", 0, 0xFFFD, 1},
        {"\xE9\x87", 1, 0xFFFD, 2},
        {"\xED\xA0\x80", 0, 0xFFFD, 1},
        {"\xEF\xBF\xBD", 0, 0xFFFD, 3},
        {"ab", 2, 0xFFFD, 2},  // at the end: nothing to decode, nothing skipped
        {"ab", 7, 0xFFFD, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex(c.text) + " from " + std::to_string(c.start));
        size_t index = c.start;
        EXPECT_EQ(static_cast<unsigned>(decodeUtf8(c.text, index)), static_cast<unsigned>(c.code));
        EXPECT_EQ(index, c.next);
    }
}

// A valid pair is joined: 0xD83D, 0xDE00 is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. In the row
// with two highs, the first is replaced alone and must not use up the second, which still pairs
// with the low one.
TEST(Utf8Test, EncodesUtf16AndReplacesLoneSurrogates) {
    struct Case {
        const char* name;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"ASCII", u"Go", "Go"},
        {"embedded NUL", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"Chinese coins", u"\u91D1\u5E01", "\xE9\x87\x91\xE5\xB8\x81"},
        {"U+FFFF", u"\uFFFF", "\xEF\xBF\xBF"},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"highest pair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"lone high surrogate", {0xD83D}, "\xEF\xBF\xBD"},
        {"lone low surrogate", {u'a', 0xDE00}, "a\xEF\xBF\xBD"},
        {"high surrogate before ASCII",
         {0xD83D, u'a'},
         "\xEF\xBF\xBD"
         "a"},
        {"reversed pair", {0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"two highs then a low", {0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"pair then a lone high", {0xD83D, 0xDE00, 0xD83D}, "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
        {"U+FFFD itself", {kFFFD16}, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hex(utf16ToUtf8(c.utf16)), hex(c.utf8));
    }
}

// The rows sit on both sides of each length change, such as 0x7F (one byte) and 0x80 (two).
// Surrogates and values above 0x10FFFF must come out as EF BF BD.
TEST(Utf8Test, AppendWritesShortestFormAndReplacesNonCharacters) {
    struct Case {
        char32_t code;
        std::string utf8;
    } cases[] = {
        {0, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
        {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.code));
        // The leading character shows that appendUtf8 adds to the string and keeps what it already
        // holds.
        std::string out = "<";
        appendUtf8(out, c.code);
        EXPECT_EQ(hex(out), hex("<" + c.utf8));
    }
    EXPECT_EQ(hex(utf32ToUtf8({U'a', 0xD800, 0x110000, U'b'})), hex("a\xEF\xBF\xBD\xEF\xBF\xBD"
                                                                    "b"));
}

// Every scalar value survives UTF-8 and UTF-16 unchanged; encoding and
// decoding agree on each sequence's length.
TEST(Utf8Test, EveryCodePointRoundTrips) {
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        // Surrogates are replaced by appendUtf8 and cannot round trip, so the loop jumps over
        // 0xD800 to 0xDFFF. That leaves 1,112,064 values.
        if (code == 0xD800) code = 0xE000;
        std::string utf8;
        appendUtf8(utf8, code);
        size_t index = 0;
        const char32_t decoded = decodeUtf8(utf8, index);
        const std::u16string utf16 = utf8ToUtf16(utf8);
        // A plain condition with a return reports just the first failure; a broken range would
        // otherwise flood the output with thousands of them.
        if (decoded != code || index != utf8.size() || utf16.size() != (code < 0x10000 ? 1u : 2u) ||
            utf16ToUtf8(utf16) != utf8) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(code) << " -> " << hex(utf8);
            return;
        }
    }
}

}  // namespace
}  // namespace tide
