/*
 * Builds the shared sine table once, on first use; every SineLfo then keeps a pointer to that one
 * period.
 */
#include "fx/space/SineLfo.h"

#include <array>
#include <cmath>

namespace
{
const float* sineTable()
{
    static const auto table = [] {
        std::array<float, SineLfo::tableSize> t{};
        for (int i = 0; i < SineLfo::tableSize; ++i)
            t[(std::size_t) i] = std::sin ((float) i * 6.2831855f / (float) SineLfo::tableSize);
        return t;
    }();
    return table.data();
}
} // namespace

SineLfo::SineLfo() : table (sineTable())
{
}
