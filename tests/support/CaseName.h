#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

namespace tide::test {

// The name of one case of a parameterised test, made of `parts` (texts and
// numbers) joined by "_". gtest takes only letters, digits and "_": a minus
// sign before a number becomes "Minus", a decimal point between digits "p"
// (-10.5 reads "Minus10p5"), any other run of characters one "_" ("2014-6-5"
// reads "2014_6_5"). A name must start with a letter, so a leading digit gets
// "N" before it.
template <typename... Parts>
std::string caseName(const Parts&... parts) {
    std::ostringstream joined;
    int index = 0;
    ((joined << (index++ ? "_" : "") << parts), ...);
    const std::string text = joined.str();
    std::string name;
    auto digitAt = [&text](size_t i) {
        return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c)) {
            name += static_cast<char>(c);
        } else if (c == '-' && digitAt(i + 1) &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            name += "Minus";
        } else if (c == '.' && i > 0 && digitAt(i - 1) && digitAt(i + 1)) {
            name += 'p';
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) name = "N" + name;
    return name;
}

// Names each case after the `name` member of its parameter:
// INSTANTIATE_TEST_SUITE_P(Table, Suite, ::testing::Values(...), NameMember()).
struct NameMember {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return caseName(info.param.name);
    }
};

}  // namespace tide::test
