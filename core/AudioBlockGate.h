#pragma once

#include <atomic>

/** Keeps the audio thread out of what a loading sound rebuilds, without a lock the audio thread
    could wait on: the loader closes the gate and waits for the block under way (at most one) to
    finish; a block that starts while it is closed leaves the sound alone. The framework's own
    suspension would do the same but drops the blocks' MIDI, which the processor keeps instead.
    Closing nests, so a load inside a load keeps the gate closed until the outer one opens it. */
class AudioBlockGate
{
public:
    /** Audio thread: one block. mayTouchSound() is false while the gate is closed. */
    class Block
    {
    public:
        explicit Block (AudioBlockGate& g) noexcept;
        ~Block() { gate.blockRunning.store (false); }
        bool mayTouchSound() const noexcept { return open; }

    private:
        AudioBlockGate& gate;
        bool open = false;
    };

    /** Loading thread: closed for its lifetime; returns once no block touches the sound. */
    class Closed
    {
    public:
        explicit Closed (AudioBlockGate& g);
        ~Closed() { gate.closings.fetch_sub (1); }

    private:
        AudioBlockGate& gate;
    };

    bool isClosed() const noexcept { return closings.load() > 0; }

private:
    std::atomic<int> closings{0};
    std::atomic<bool> blockRunning{false};
};
