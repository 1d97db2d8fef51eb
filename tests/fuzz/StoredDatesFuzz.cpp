// Stored launch dates ("%d-%d-%d"), two to a case split at the first new
// line: any text gives a day count, never an overflow.
#include "fuzz/FuzzTarget.h"
#include "profile/GameGroup.h"

ZX_FUZZ_TARGET(const uint8_t* data, size_t size) {
    zxfuzz::quietLog();
    const std::string both = zxfuzz::text(data, size);
    const size_t cut = both.find('\n');
    const std::string saved = both.substr(0, cut);
    const std::string today = cut == std::string::npos ? saved : both.substr(cut + 1);
    const int forward = GameGroup::getDiffDays(saved, today);
    const int backward = GameGroup::getDiffDays(today, saved);
    zxfuzz::require(forward == -backward || forward == INT32_MIN || backward == INT32_MIN,
                    "the days between two dates are the same either way round");
    zxfuzz::require(GameGroup::getDiffDays(saved, saved) == 0, "a date is 0 days from itself");
    return 0;
}
