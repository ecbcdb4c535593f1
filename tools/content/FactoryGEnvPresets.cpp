/*
 * Writes the factory envelope presets. Each design's nodes are put into an XML list, restored into
 * one shared RyxGEnv and read back through its createXml, so the file holds the envelope's own
 * serialisation rather than the hand-built list. A preset whose restored node count differs from
 * its design, or that cannot be written, stops the run with false.
 */
#include "FactoryGEnvPresets.h"

#include "core/DataFolders.h"
#include "synth/modulation/RyxGEnv.h"

#include <vector>

namespace
{
struct Node
{
    float x, y, c;
    // All four fields are written unchanged as the attributes "x", "y", "c" and "s".
    int s = 0; // 1 starts a step, 2 ends one
};

struct Design
{
    const char* name;
    std::vector<Node> nodes;
};

/** Eight steps of a gate that opens on the odd eighths, as step drawing leaves them. */
std::vector<Node> gate()
{
    // Every step boundary gets two nodes at the same x, the old level ending one step and the new
    // level starting the next. That gives 1 + 7 + 7 + 1 = 16 nodes.
    std::vector<Node> nodes{{0.0f, 1.0f, 0.0f}};
    for (int step = 0; step < 8; ++step)
    {
        // Step 1, for example, runs from x = 0.125 to 0.25 at level 0.15.
        const auto x0 = (float) step / 8.0f, x1 = (float) (step + 1) / 8.0f;
        const auto level = step % 2 == 0 ? 1.0f : 0.15f;
        if (step > 0)
            nodes.push_back ({x0, level, 0.0f, 1});
        if (step < 7)
            nodes.push_back ({x1, level, 0.0f, 2});
    }
    nodes.push_back ({1.0f, 0.15f, 0.0f});
    return nodes;
}

const std::vector<Design>& designs()
{
    // clang-format off
    static const std::vector<Design> list{
        {"Pluck",      {{0.0f, 0.0f, 0.0f}, {0.02f, 1.0f, 0.0f}, {1.0f, 0.0f, -0.8f}}},
        {"Swell",      {{0.0f, 0.0f, 0.0f}, {0.7f, 1.0f, -0.5f}, {1.0f, 0.6f, 0.3f}}},
        {"Triangle",   {{0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}},
        {"Ramp Down",  {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}},
        {"Bounce",     {{0.0f, 1.0f, 0.0f}, {0.3f, 0.0f, -0.6f}, {0.55f, 0.6f, 0.6f}, {0.75f, 0.0f, -0.6f},
                        {0.88f, 0.3f, 0.6f}, {1.0f, 0.0f, -0.6f}}},
        {"Gate Eighths", gate()},
    };
    // clang-format on
    return list;
}
} // namespace

bool FactoryGEnvPresets::write (juce::Array<FactoryFile>& written)
{
    const auto folder = getPresetsFolder().getChildFile (RyxGEnv::presetFolderName).getChildFile (folderName);
    // createDirectory also makes the missing parent folders and succeeds when the folder already
    // exists.
    if (!folder.createDirectory())
        return false;

    // A single envelope is reused, and each restoreFromXml replaces the nodes of the design before
    // it.
    RyxGEnv env ("G-Env 1");
    for (const auto& design : designs())
    {
        juce::XmlElement list ("GEnvPreset");
        for (const auto& node : design.nodes)
        {
            auto* child = list.createNewChildElement (RyxGEnv::nodeTag);
            child->setAttribute ("x", node.x);
            child->setAttribute ("y", node.y);
            child->setAttribute ("c", node.c);
            child->setAttribute ("s", node.s);
        }
        // The envelope's own reader and writer: the file holds what a load would make of it.
        env.restoreFromXml (list);
        const auto xml = env.createXml ("GEnvPreset");
        const auto file = folder.getChildFile (juce::String (design.name) + RyxGEnv::presetExtension);
        // The count check catches any node the restore dropped or added, such as one of the gate's
        // paired boundary nodes.
        if (xml == nullptr || env.getNumNodes() != (int) design.nodes.size() || !xml->writeTo (file))
            return false;

        FactoryFile entry;
        entry.file = file;
        entry.kind = FactoryFile::Kind::gEnvPreset;
        written.add (entry);
    }
    return true;
}
