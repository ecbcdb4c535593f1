// A skin layout placed over a tree of the editor's size (40 panels of 25 named controls): the
// skin's own entries alone, and among 10,000 and 90,000 entries that name nothing of the tree, as
// a layout from anywhere may hold. The time of one pass, the document parsed beforehand.
#include "core/XmlReader.h"
#include "gui/skin/SkinLayoutLoader.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int numPanels = 40, controlsPerPanel = 25;

struct Tree
{
    Tree()
    {
        for (int p = 0; p < numPanels; ++p)
        {
            auto* panel = panels.add (new juce::Component ("panel" + juce::String (p)));
            top.addAndMakeVisible (panel);
            for (int c = 0; c < controlsPerPanel; ++c)
                panel->addAndMakeVisible (controls.add (new juce::Component ("control" + juce::String (c))));
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component top;
    juce::OwnedArray<juce::Component> panels, controls;
};

Tree& tree()
{
    static Tree t;
    return t;
}

std::unique_ptr<juce::XmlElement> layoutWith (int extra)
{
    juce::MemoryOutputStream text;
    text << "<skin>\n";
    for (int i = 0; i < extra; ++i)
        text << "<comp name=\"extra" << i << "\" x=\"" << (i % 1000) << "\" y=\"7\" w=\"9\" h=\"9\"/>\n";
    for (int p = 0; p < numPanels; ++p)
    {
        text << "<comp name=\"panel" << p << "\" x=\"" << p << "\" y=\"0\" w=\"200\" h=\"100\"/>\n";
        for (int c = 0; c < controlsPerPanel; ++c)
            text << "<comp name=\"control" << c << "\" parent=\"panel" << p << "\" x=\"" << c << "\" y=\""
                 << p << "\" w=\"20\" h=\"20\"/>\n";
    }
    text << "</skin>\n";
    return XmlReader::parse (text.toString());
}
} // namespace

static void placeLayout (benchmark::State& state)
{
    auto& t = tree();
    const auto layout = layoutWith ((int) state.range (0));
    if (layout == nullptr)
    {
        state.SkipWithError ("the layout did not parse");
        return;
    }
    for (auto _ : state)
        SkinLayoutLoader::applyLayout (&t.top, *layout, {}, false, 1.0f);
    state.SetItemsProcessed (state.iterations() * (int64_t) layout->getNumChildElements());
}
BENCHMARK (placeLayout)->Arg (0)->Arg (10000)->Arg (90000)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
