#pragma once

#include <cstddef>
#include <vector>

/** One Schroeder all-pass section: v[n] = x[n] - g v[n-D], y[n] = gain v[n-D] + g v[n], which is
    (g + z^-D) / (1 + g z^-D) at gain 1. The hall, plate and Hallmaker reverbs are built from
    chains of these; each owner sets the delay and coefficient of its sections and runs them
    inside its own sample loop. prepare() allocates (the ring only grows); everything else runs on
    the audio thread without allocating. */
class AllPassFilter
{
public:
    virtual ~AllPassFilter() = default;

    /** Makes room for maxDelaySamples (keeping a larger ring), clears the ring, restarts it at 0
        and sets the gain to 1. Delay and coefficient keep their values. */
    virtual void prepare (int maxDelaySamples);

    int getCapacity() const noexcept { return (int) ring.size(); }

    /** Zeros the ring in place; delay, coefficient and gain stay. Audio thread, no allocation. */
    void clear() noexcept;

    /** The delay, limited to the ring: 0 .. capacity - 1. A delay of 0 reads the slot about to be
        overwritten, that is a whole ring back. */
    void setDelay (int samples) noexcept
    {
        delaySamples = samples < 0 ? 0 : (samples >= getCapacity() ? getCapacity() - 1 : samples);
    }

    /** One step; the section must be prepared. */
    inline float processSample (float x) noexcept
    {
        int readIndex = writeIndex - delaySamples;
        if (readIndex < 0)
            readIndex += getCapacity();
        const float delayed = ring[(std::size_t) readIndex];
        const float v = x - coefficient * delayed;
        ring[(std::size_t) writeIndex] = v;
        if (++writeIndex >= getCapacity())
            writeIndex = 0;
        return delayed * gain + v * coefficient;
    }

    /** Runs a block in place; an unprepared section leaves it unchanged. */
    void processBlock (float* samples, int numSamples) noexcept;

    int delaySamples = 0;
    int writeIndex = 0;
    float coefficient = 0.0f;
    float gain = 0.0f;
    bool isPrepared = false;

protected:
    std::vector<float> ring;
};
