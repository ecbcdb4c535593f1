#pragma once

#include <array>
#include <vector>

/** The hall reverb's early reflections: eighteen taps per channel into half a second of the dry
    input, their times scaled by the early size; the right channel's taps lie slightly apart from
    the left's. The output holds no direct sound. prepare() allocates; the rest runs on the audio
    thread. */
class FdnEarlyReflections
{
public:
    static constexpr int tapCount = 18;

    /** Half a second of cleared memory at the rate, taps derived for the current size. */
    void prepare (double sampleRate);
    /** Zeros the memory in place; the taps stay. Audio thread, no allocation. */
    void clear() noexcept;
    /** Tap delays floor (rate t size), limited to the memory. */
    void setSize (float size) noexcept;
    /** Replaces both channels by their reflections, in place. */
    void process (float* left, float* right, int numSamples) noexcept;

    int getLeftTap (int k) const { return leftTaps[(std::size_t) k]; }
    int getRightTap (int k) const { return rightTaps[(std::size_t) k]; }
    int getLength() const { return length; }

private:
    std::vector<float> memoryLeft, memoryRight;
    std::array<int, tapCount> leftTaps{}, rightTaps{};
    int length = 1;
    int writeIndex = 0;
    float size = 1.0f;
    double sampleRate = 44100.0;
};
