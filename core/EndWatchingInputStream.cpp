#include "core/EndWatchingInputStream.h"

EndWatchingInputStream::EndWatchingInputStream (std::unique_ptr<juce::InputStream> s) : source (std::move (s))
{
    jassert (source != nullptr);
}

void EndWatchingInputStream::watch (std::function<bool()> shouldStop)
{
    stopTest = std::move (shouldStop);
    watching = true;
    reachedEnd = false;
}

juce::int64 EndWatchingInputStream::getTotalLength()
{
    return source->getTotalLength();
}

bool EndWatchingInputStream::isExhausted()
{
    const auto exhausted = source->isExhausted();
    reachedEnd = reachedEnd || (watching && exhausted);
    return exhausted;
}

int EndWatchingInputStream::read (void* destBuffer, int maxBytesToRead)
{
    const auto stopped = juce::Thread::currentThreadShouldExit() || (stopTest && stopTest());
    const auto numRead = stopped ? 0 : source->read (destBuffer, maxBytesToRead);
    reachedEnd = reachedEnd || (watching && maxBytesToRead > 0 && numRead <= 0);
    return numRead;
}

juce::int64 EndWatchingInputStream::getPosition()
{
    return source->getPosition();
}

bool EndWatchingInputStream::setPosition (juce::int64 newPosition)
{
    // The framework's Ogg reader reads on in order while its decoder gives frames; it seeks only
    // after a piece the decoder could not give, so the decoder has lost its way.
    reachedEnd = reachedEnd || watching;
    return source->setPosition (newPosition);
}

void EndWatchingInputStream::skipNextBytes (juce::int64 numBytesToSkip)
{
    source->skipNextBytes (numBytesToSkip);
}
