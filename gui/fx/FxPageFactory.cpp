#include "gui/fx/FxPageFactory.h"

std::unique_ptr<juce::AudioProcessorEditor> createFxPage (juce::AudioProcessor&, int)
{
    return nullptr;
}
