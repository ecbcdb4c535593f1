#include "core/AudioBlockGate.h"

#include <thread>

// Both sides write their own flag before they read the other's (sequentially consistent), so at
// least one of them sees the other: either the block sees the gate closed, or the loader sees
// the block and waits for it.
AudioBlockGate::Block::Block (AudioBlockGate& g) noexcept : gate (g)
{
    gate.blockRunning.store (true);
    open = gate.closings.load() == 0;
    if (!open)
        gate.blockRunning.store (false);
}

AudioBlockGate::Closed::Closed (AudioBlockGate& g) : gate (g)
{
    gate.closings.fetch_add (1);
    // One block at most, a few milliseconds.
    while (gate.blockRunning.load())
        std::this_thread::yield();
}
