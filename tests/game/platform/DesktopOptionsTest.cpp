#include "hosts/desktop/DesktopOptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Parses `args` after the program name; the exit code asked for, if any.
std::optional<int> parse(std::vector<std::string> args, DesktopOptions& options) {
    args.insert(args.begin(), "zorpix");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto code = parseDesktopOptions(static_cast<int>(argv.size()), argv.data(), options);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return code;
}

TEST(DesktopOptions, StartTakesOnlyTheNamesOfTheScreenDirectory) {
    const struct {
        std::vector<std::string> args;
        bool accepted;
        std::string start;
    } cases[] = {
        {{}, true, ""},
        {{"--start", "round"}, true, "round"},
        {{"--headless", "--start", "round", "--autoplay", "2"}, true, "round"},
        {{"--start", "menu-x"}, false, ""},
        {{"--start", ""}, false, ""},
        {{"--start", "ROUND"}, false, ""},
    };
    for (const auto& c : cases) {
        DesktopOptions options;
        const auto code = parse(c.args, options);
        const std::string what = c.args.empty() ? "(none)" : c.args.back();
        if (c.accepted) {
            EXPECT_FALSE(code.has_value()) << what;
            EXPECT_EQ(options.start, c.start) << what;
        } else {
            ASSERT_TRUE(code.has_value()) << what;
            EXPECT_NE(*code, 0) << what;
        }
    }
}

TEST(DesktopOptions, ScreenshotNeedsHeadless) {
    DesktopOptions options;
    EXPECT_EQ(parse({"--screenshot", "x.png"}, options), 2);
    DesktopOptions headless;
    EXPECT_EQ(parse({"--headless", "--screenshot", "x.png"}, headless), std::nullopt);
    EXPECT_EQ(headless.screenshot, "x.png");
}

}  // namespace
