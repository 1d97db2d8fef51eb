#pragma once

#include <cstdint>

namespace tide {

// The C library's 48-bit linear congruential generator (the drand48 family),
// held in an object so tests and the command line can seed and replay it.
// Same sequence as srand48 / lrand48 / drand48 for the same seed.
class Random48 {
  public:
    Random48() { seed(0); }
    // As srand48: the high 32 bits of the state are the seed, the low 16 are 0x330E.
    void seed(long value);
    // As lrand48: uniform in [0, 2^31).
    long nextLong();
    // As drand48: uniform in [0, 1).
    double nextDouble();

    uint64_t state() const { return state_; }
    void setState(uint64_t state) { state_ = state & kMask; }

  private:
    static constexpr uint64_t kMask = (uint64_t(1) << 48) - 1;
    void step() { state_ = (state_ * 0x5DEECE66DULL + 0xB) & kMask; }
    uint64_t state_ = 0;
};

}  // namespace tide
