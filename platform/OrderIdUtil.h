#pragma once

#include <cstdint>
#include <string>

// Makes the ids that tag each ruby purchase: the local date and time run
// together ("%d%d%d%d%d%d", no leading zeros), "-", a random number from 0 to
// 99999, then, while that is shorter than 19 characters, "-" and filler
// digits "0" to "8" up to 19 characters; a base of 19 or 20 characters stays
// as it is. The date comes from the engine's clock and the random number from
// its generator, so tests can drive both.
//
// Stateless (getInstance for the game's callers). Game thread only, with an
// engine running.
class OrderIdUtil {
  public:
    static constexpr size_t kShortestId = 19;
    static constexpr int kRandomLimit = 100000;

    static OrderIdUtil* getInstance();

    // "%d%d%d%d%d%d": year, month, day, hour, minute, second.
    std::string getDate() const;
    // 0 to 99999.
    int getRandomNumber() const;
    // A new id with random filler digits (each a random number modulo 9).
    std::string createOrderId() const;
    // A new id whose filler digits are `serial` in base 9 (its lowest digits,
    // zero-padded), so ids made from different serials in the same second
    // differ whenever there is room for filler. Logs the id and its length.
    std::string createOrderId(uint64_t serial) const;

    // The id for `date` and `randomNumber` with filler from `filler` (base-9
    // digits, lowest last); the rule above as a pure function.
    static std::string composeOrderId(const std::string& date, int randomNumber, uint64_t filler);
};
