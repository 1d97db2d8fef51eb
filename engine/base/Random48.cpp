/*
 * Seeds and steps a 48-bit generator; each draw advances the state once, then reads it.
 */
#include "engine/base/Random48.h"

namespace tide {

void Random48::seed(long value) {
    // Only the seed's low 32 bits count.
    state_ = ((static_cast<uint64_t>(static_cast<uint32_t>(value)) << 16) | 0x330E) & kMask;
}

long Random48::nextLong() {
    step();
    // Keeps the top 31 of the 48 bits.
    return static_cast<long>(state_ >> 17);
}

double Random48::nextDouble() {
    step();
    return static_cast<double>(state_) / static_cast<double>(uint64_t(1) << 48);
}

}  // namespace tide
