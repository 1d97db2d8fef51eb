/*
 * Builds an order id from the engine's local time, a random number and base-9 filler. Both
 * createOrderId forms gather these parts and leave the layout to composeOrderId; they differ in
 * whether the filler is drawn at random or given as a serial.
 */
#include "platform/OrderIdUtil.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace {
constexpr const char* kTag = "OrderIdUtil";
}

OrderIdUtil* OrderIdUtil::getInstance() {
    static OrderIdUtil instance;  // stateless
    return &instance;
}

std::string OrderIdUtil::getDate() const {
    const tide::CalendarDate now = tide::Engine::get().clock().localDate();
    char text[96];
    std::snprintf(text, sizeof text, "%d%d%d%d%d%d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return text;
}

int OrderIdUtil::getRandomNumber() const {
    return static_cast<int>(tide::Engine::get().random().nextLong() % kRandomLimit);
}

std::string OrderIdUtil::composeOrderId(const std::string& date, int randomNumber,
                                        uint64_t filler) {
    std::string id = date + "-" + std::to_string(randomNumber);
    if (id.size() < kShortestId) {
        // A 13-character base leaves 5 digits: filler 11 is 12 in base 9, so the tail is 00012 and
        // the id has 13 + 1 + 5 = 19 characters. A base of 18 leaves none and gains only the "-".
        const size_t digits = kShortestId - 1 - id.size();
        std::string tail(digits, '0');
        for (size_t i = digits; i-- > 0;) {
            tail[i] = static_cast<char>('0' + filler % 9);
            filler /= 9;
        }
        id += "-" + tail;
    }
    return id;
}

std::string OrderIdUtil::createOrderId() const {
    tide::Random48& random = tide::Engine::get().random();
    const std::string date = getDate();
    const int number = getRandomNumber();
    // Random filler digits, one draw each, lowest last.
    const std::string base = date + "-" + std::to_string(number);
    uint64_t filler = 0;
    // Draws as many digits as composeOrderId will write, 5 for a 13-character base (i from 14 to
    // 18), packed in base 9 so that it unpacks the same ones.
    if (base.size() < kShortestId)
        for (size_t i = base.size() + 1; i < kShortestId; ++i)
            filler = filler * 9 + static_cast<uint64_t>(random.nextLong() % 9);
    const std::string id = composeOrderId(date, number, filler);
    TIDE_LOGD(kTag, "createOrderId.... orderId=%s, length=%d", id.c_str(),
              static_cast<int>(id.size()));
    return id;
}

// With 5 filler digits, serials 0 and 59049 (9 to the fifth) give the same tail.
std::string OrderIdUtil::createOrderId(uint64_t serial) const {
    const std::string id = composeOrderId(getDate(), getRandomNumber(), serial);
    TIDE_LOGD(kTag, "createOrderId.... orderId=%s, length=%d", id.c_str(),
              static_cast<int>(id.size()));
    return id;
}
