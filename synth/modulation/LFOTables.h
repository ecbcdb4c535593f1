#pragma once

#include <array>
#include <cstddef>

/** The wave tables of the LFO shapes with their slopes: one cycle of 2048 points per shape plus a
    wrap-around point, so that a lookup is one read and one multiply-add. Built once per process on
    first use and shared read-only by every LFO (voices and the editor's drawing). */
class LFOTables
{
public:
    static constexpr int size = 2048;
    static constexpr int numShapes = 12;
    /** The random shapes draw per cycle; their tables hold 8 random steps, for drawing only. */
    static constexpr int numDisplaySteps = 8;
    static constexpr int displayRandomSeed = 237;

    using Table = std::array<float, size + 1>;

    static const LFOTables& get();

    const Table& values (int shape) const { return valueTables[(std::size_t) shape]; }
    const Table& slopes (int shape) const { return slopeTables[(std::size_t) shape]; }

private:
    LFOTables();

    std::array<Table, numShapes> valueTables;
    std::array<Table, numShapes> slopeTables;
};
