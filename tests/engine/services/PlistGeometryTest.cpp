/*
 * Checks the parsers that turn plist text such as "{1,2}" into points, sizes, rectangles and
 * single numbers. Well-formed text has to give the expected value, and bad text a result that
 * tests as false.
 */
#include "engine/services/PlistGeometry.h"

#include <gtest/gtest.h>

namespace tide {
namespace {

TEST(PlistGeometryTest, ReadsWellFormedValues) {
    EXPECT_EQ(parsePlistPoint("{1,2}"), Vec2(1, 2));
    EXPECT_EQ(parsePlistPoint(" { -1.5 , +2.25 } "), Vec2(-1.5f, 2.25f));
    // Digits may be absent on one side of the decimal point, but not on both: "{.,2}" is refused
    // below.
    EXPECT_EQ(parsePlistPoint("{.5,3.}"), Vec2(0.5f, 3));
    EXPECT_EQ(parsePlistPoint("{1e2,-2E-1}"), Vec2(100, -0.2f));
    EXPECT_EQ(parsePlistSize("{60,62}"), Size(60, 62));
    EXPECT_EQ(parsePlistRect("{{2,4},{60,30}}"), Rect(2, 4, 60, 30));
    EXPECT_EQ(parsePlistRect("{ { 2 , 4 } , { 60 , 30 } }"), Rect(2, 4, 60, 30));
    EXPECT_EQ(parsePlistNumber(" 7 "), 7.f);
    EXPECT_EQ(parsePlistNumber("-0.25"), -0.25f);
}

// Hexadecimal, nan and inf are listed because strtof would accept them, so a parser built on it
// alone would fail here. "1e10" is refused although its form is right, so the size of a number is
// limited too.
TEST(PlistGeometryTest, RejectsGarbage) {
    const char* points[] = {
        "",         "{}",      "{1}",        "{1,}",  "{,1}",    "{1,2,3}", "{1,2}}",
        "{1,2}x",   "1,2",     "{1 2}",      "{a,b}", "{nan,1}", "{inf,1}", "{0x10,1}",
        "{1,2",     "{{1,2}}", "{1e,2}",     "{-,2}", "{.,2}",   "{1,2e+}", "{1..2,3}",
        "{1e10,1}", "{--1,2}", "{1,2}{3,4}", "{1;2}",
    };
    for (const char* text : points) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parsePlistPoint(text));
        EXPECT_FALSE(parsePlistSize(text));
    }
    const char* rects[] = {
        "{1,2}",          "{{1,2},{3}}",         "{{1,2},{3,4}", "{{1,2},{3,4}}}", "{{1,2}{3,4}}",
        "{{1,2},{3,4}}x", "{{1,2},{3,4},{5,6}}", "{{1,2},3,4}",  "{1,2,3,4}",      "",
    };
    for (const char* text : rects) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parsePlistRect(text));
    }
    for (const char* text : {"", "1 2", "two", "1,", "nan"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parsePlistNumber(text));
    }
}

}  // namespace
}  // namespace tide
