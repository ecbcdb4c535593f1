#include "synth/modulation/RyxGEnv.h"
#include "core/XmlReader.h"
#include "support/AllocationCounter.h"
#include "support/HangGuard.h"
#include "support/TempDataRoots.h"
#include "synth/modulation/TempoSync.h"

#include "RenderInBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace RyxGEnvTests
{

namespace
{
constexpr double rate = 48000.0;
using Node = RyxGEnv::Node;

/** Replaces a G-Env's curve with the given nodes, through the stored form. */
void setNodes (RyxGEnv& env, std::initializer_list<Node> list)
{
    juce::XmlElement e ("state");
    for (const auto& n : list)
    {
        auto* child = e.createNewChildElement ("node");
        child->setAttribute ("x", n.x);
        child->setAttribute ("y", n.y);
        child->setAttribute ("c", n.c);
        child->setAttribute ("s", n.s);
    }
    ASSERT_TRUE (env.restoreFromXml (e));
}

std::vector<Node> nodesOf (const RyxGEnv& env)
{
    std::vector<Node> list;
    for (int i = 0; i < env.getNumNodes(); ++i)
        list.push_back (env.getNode (i));
    return list;
}

bool sameNodes (const std::vector<Node>& a, const std::vector<Node>& b)
{
    return a.size() == b.size() && std::equal (a.begin(), a.end(), b.begin(), [] (auto& x, auto& y) {
               return x.sameShape (y) && x.s == y.s;
           });
}

/** A curve is usable when it is sorted, starts at 0 and ends at 1. */
void expectUsableCurve (const RyxGEnv& env)
{
    const auto list = nodesOf (env);
    ASSERT_GE (list.size(), 2u);
    EXPECT_EQ (list.front().x, 0.0f);
    EXPECT_EQ (list.back().x, 1.0f);
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LE (list[i - 1].x, list[i].x);
    for (float x = -0.5f; x <= 1.5f; x += 0.01f)
        EXPECT_TRUE (std::isfinite (env.getValueAt (x)));
}

/** A voice copy playing a master from phase startPhase without a glide. */
struct VoiceCopy
{
    VoiceCopy (const RyxGEnv& master, RyxGEnv::Settings s)
    {
        copy.prepare (rate, 512);
        copy.startNote (master, rate, s, false);
        std::vector<float> skip (RyxGEnv::gainGlideSamples);
        // Let the first glide (from 0) finish before measuring levels, with the phase held.
        const float increment = copy.getIncrement();
        copy.setRate (0.0f);
        copy.renderBlock (skip.data(), 0, (int) skip.size());
        copy.setRate (s.rateHz);
        EXPECT_FLOAT_EQ (copy.getIncrement(), increment);
    }

    std::vector<float> next (int n) { return renderInBlocks (copy, n); }

    RyxGEnv copy{"G-Env 1"};
};
} // namespace

TEST (RyxGEnv, StartsAsAFlatLineAtTheCentre)
{
    RyxGEnv env ("G-Env 1");
    EXPECT_TRUE (sameNodes (nodesOf (env), {{0.0f, 0.5f, 0.0f, 0}, {1.0f, 0.5f, 0.0f, 0}}));
    EXPECT_FLOAT_EQ (env.getValueAt (0.3f), 0.5f);
    EXPECT_EQ (env.getGridX(), 8);
    EXPECT_EQ (env.getGridY(), 8);
}

TEST (RyxGEnv, LevelsAlongKnownCurves)
{
    RyxGEnv env ("G-Env 1");
    const struct
    {
        std::initializer_list<Node> nodes;
        float x, level;
    } cases[] = {
        // A triangle.
        {{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}, 0.25f, 0.5f},
        {{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}, 0.5f, 1.0f},
        {{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}, 0.875f, 0.25f},
        // Rising with a positive bend moves fast first: 1 − (1 − t)^20.
        {{{0, 0.2f, 0, 0}, {1, 0.8f, 1, 0}}, 0.1f, 0.2f + 0.6f * (1.0f - std::pow (0.9f, 20.0f))},
        // Rising with a negative bend starts slowly: t^20.
        {{{0, 0.2f, 0, 0}, {1, 0.8f, -1, 0}}, 0.9f, 0.2f + 0.6f * std::pow (0.9f, 20.0f)},
        // Falling with a positive bend starts slowly.
        {{{0, 0.8f, 0, 0}, {1, 0.2f, 0.5f, 0}}, 0.5f, 0.8f - 0.6f * std::pow (0.5f, 10.5f)},
        // A bend on a flat segment does nothing; the first node's bend is never used.
        {{{0, 0.3f, 1, 0}, {1, 0.3f, 1, 0}}, 0.4f, 0.3f},
        // Beyond the curve's ends the end levels hold.
        {{{0, 0.1f, 0, 0}, {1, 0.9f, 0, 0}}, 1.7f, 0.9f},
        {{{0, 0.1f, 0, 0}, {1, 0.9f, 0, 0}}, -0.5f, 0.1f},
    };
    for (const auto& c : cases)
    {
        setNodes (env, c.nodes);
        EXPECT_NEAR (env.getValueAt (c.x), c.level, 1.0e-5f) << "x " << c.x;
    }
    EXPECT_NEAR (0.2f + 0.6f * (1.0f - std::pow (0.9f, 20.0f)), 0.73f, 0.01f);
}

TEST (RyxGEnv, OutputIsTheLevelAroundTheCentreTimesTheAmount)
{
    RyxGEnv master ("G-Env 1");
    setNodes (master, {{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});

    RyxGEnv::Settings s;
    s.retrig = true;
    s.rateHz = 0.0f;
    s.amount = 0.6f;
    for (const auto& [phase, output] : {std::pair{0.25f, 0.0f}, {0.5f, 0.6f}, {0.0f, -0.6f}})
    {
        s.phase = phase;
        VoiceCopy v (master, s);
        EXPECT_NEAR (v.next (8)[7], output, 1.0e-5f) << phase;
    }
}

TEST (RyxGEnv, AmountGlidesOver256Samples)
{
    RyxGEnv master ("G-Env 1");
    setNodes (master, {{0, 1, 0, 0}, {1, 1, 0, 0}});
    RyxGEnv::Settings s;
    s.retrig = true;
    s.rateHz = 0.0f;
    VoiceCopy v (master, s);
    EXPECT_FLOAT_EQ (v.next (4)[3], 1.0f);

    s.amount = 0.0f;
    v.copy.updateForBlock (master, s, {});
    const auto out = v.next (300);
    EXPECT_FLOAT_EQ (out[0], 1.0f);
    EXPECT_NEAR (out[128], 0.5f, 1.0e-5f);
    EXPECT_NEAR (out[255], 1.0f / 256.0f, 1.0e-5f);
    EXPECT_EQ (out[256], 0.0f);
    EXPECT_EQ (out[299], 0.0f);
}

TEST (RyxGEnv, OneShotPlaysOnceThenHoldsItsEndLevel)
{
    RyxGEnv master ("G-Env 1");
    setNodes (master, {{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0.75f, 0, 0}});
    RyxGEnv::Settings s;
    s.retrig = true;
    s.phase = 0.0f;
    s.rateHz = 2.0f;
    VoiceCopy v (master, s);

    // 2 Hz at 48 kHz: one pass of 24000 samples.
    const auto out = v.next (30000);
    EXPECT_NEAR (out[11999], 1.0f, 1.0e-3f);
    EXPECT_LT (out[23990], 0.51f);
    EXPECT_FLOAT_EQ (out[23999], 0.5f); // 2 × 0.75 − 1
    for (int i = 24000; i < 30000; ++i)
        ASSERT_FLOAT_EQ (out[(size_t) i], 0.5f) << i;

    // Looping, the curve starts again at the top of its cycle.
    s.loop = true;
    RyxGEnv looping ("G-Env 1");
    looping.prepare (rate, 512);
    looping.startNote (master, rate, s, false);
    std::vector<float> buffer (512);
    for (int i = 0; i < 47; ++i)
        looping.renderBlock (buffer.data(), 0, 512);
    EXPECT_NEAR (looping.getPhase(), std::fmod (47.0 * 512.0 * 2.0 / 48000.0, 1.0), 1.0e-6);

    // A rate of several cycles a sample wraps whole cycles off, not one a sample.
    looping.setRate (3.25f * (float) rate);
    looping.renderBlock (buffer.data(), 0, 512);
    EXPECT_GE (looping.getPhase(), 0.0f);
    EXPECT_LT (looping.getPhase(), 1.0f);
}

TEST (RyxGEnv, NoteStartChoosesTheStartPosition)
{
    RyxGEnv master ("G-Env 1");
    RyxGEnv::Settings s;
    s.phase = 0.3f;

    RyxGEnv retriggered ("G-Env 1");
    s.retrig = true;
    retriggered.startNote (master, rate, s, false);
    EXPECT_TRUE (retriggered.isRunning());
    EXPECT_FLOAT_EQ (retriggered.getPhase(), 0.3f);

    // Neither Retrig nor Loop: each note starts at a random point of the cycle.
    s.retrig = false;
    RyxGEnv a ("G-Env 1"), b ("G-Env 1");
    a.startNote (master, rate, s, false);
    b.startNote (master, rate, s, false);
    EXPECT_NE (a.getPhase(), b.getPhase());
    for (auto* e : {&a, &b})
    {
        EXPECT_GE (e->getPhase(), 0.0f);
        EXPECT_LT (e->getPhase(), 1.0f);
    }

    // Loop without Retrig keeps the position; a pending retrigger changes nothing yet.
    s.loop = true;
    const float before = a.getPhase();
    a.startNote (master, rate, s, false);
    EXPECT_FLOAT_EQ (a.getPhase(), before);
    RyxGEnv waiting ("G-Env 1");
    waiting.prepare (rate, 512);
    const float prepared = waiting.getPhase();
    s.retrig = true;
    waiting.startNote (master, rate, s, true);
    EXPECT_FALSE (waiting.isRunning());
    EXPECT_FLOAT_EQ (waiting.getPhase(), prepared);

    // The start phase (with its modulation) is clamped to the cycle.
    s.phase = 1.7f;
    RyxGEnv clamped ("G-Env 1");
    clamped.startNote (master, rate, s, false);
    EXPECT_FLOAT_EQ (clamped.getPhase(), 1.0f);
}

TEST (RyxGEnv, SyncedRateFollowsTheQuarterNoteAndTheSong)
{
    RyxGEnv master ("G-Env 1");
    RyxGEnv::Settings s;
    s.sync = true;
    s.syncIndex = TempoSync::quarterIndex;
    s.retrig = false;
    s.loop = true;
    RyxGEnv env ("G-Env 1");
    env.startNote (master, rate, s, false);

    for (const auto& [numerator, denominator] : {std::pair{4, 4}, {6, 8}, {2, 2}})
    {
        HostPosition host;
        host.timeSigNumerator = numerator;
        host.timeSigDenominator = denominator;
        host.isPlaying = true;
        host.ppqPosition = 10.25;
        env.updateForBlock (master, s, host);
        EXPECT_FLOAT_EQ (env.getRate(), 2.0f) << numerator << "/" << denominator;
        EXPECT_FLOAT_EQ (env.getPhase(), 0.25f);
    }

    // Modulated controls leave the phase to run.
    s.controlsConnected = true;
    HostPosition host;
    host.isPlaying = true;
    host.ppqPosition = 3.5;
    env.updateForBlock (master, s, host);
    EXPECT_FLOAT_EQ (env.getPhase(), 0.25f);
}

TEST (RyxGEnv, NodeEditsAreClamped)
{
    RyxGEnv env ("G-Env 1");
    auto* middle = env.addNode (1, true, 0.5f, 1.4f, -3.0f);
    EXPECT_EQ (env.getNumNodes(), 3);
    EXPECT_FLOAT_EQ (middle->y, 1.0f);
    EXPECT_FLOAT_EQ (middle->c, -1.0f);

    auto* outside = env.addNode (0, false, 1.6f, -0.2f, 0.5f);
    EXPECT_FLOAT_EQ (outside->x, 1.0f);
    EXPECT_FLOAT_EQ (outside->y, 0.0f);

    // Anchored nodes at the ends go inside them, so the first and last nodes stay where they are.
    RyxGEnv anchored ("G-Env 2");
    auto* first = anchored.getNodes()[0];
    auto* last = anchored.getNodes()[1];
    anchored.addNode (0, true, 1.0f, 0.9f, 0.0f);
    anchored.addNode (0, true, 0.0f, 0.1f, 0.0f);
    EXPECT_EQ (anchored.getNodes()[0], first);
    EXPECT_EQ (anchored.getNodes().getLast(), last);

    // A middle node moves only between its neighbours; the ends stay at 0 and 1.
    auto* second = env.addNode (2, true, 0.7f, 0.5f, 0.0f);
    env.setNodeX (middle, false, 0.9f);
    EXPECT_FLOAT_EQ (middle->x, 0.7f);
    EXPECT_EQ (middle->s, 0);
    env.setNodeX (second, true, -4.0f);
    EXPECT_FLOAT_EQ (second->x, 0.7f);
    EXPECT_EQ (second->s, 2);
    env.setNodeX (env.getNodes()[0], false, 0.4f);
    EXPECT_FLOAT_EQ (env.getNodes()[0]->x, 0.0f);
    env.setNodeX (env.getNodes().getLast(), false, 0.2f);
    EXPECT_FLOAT_EQ (env.getNodes().getLast()->x, 1.0f);
    Node stranger;
    env.setNodeX (&stranger, false, 0.5f); // not in the list: ignored

    // The ends cannot be removed; a reset keeps only them, flat at the centre.
    const int count = env.getNumNodes();
    env.removeNode (env.getNodes()[0]);
    env.removeNode (env.getNodes().getLast());
    EXPECT_EQ (env.getNumNodes(), count);
    env.removeNode (second);
    EXPECT_EQ (env.getNumNodes(), count - 1);
    env.resetNodes();
    EXPECT_TRUE (sameNodes (nodesOf (env), {{0, 0.5f, 0, 0}, {1, 0.5f, 0, 0}}));
}

TEST (RyxGEnv, XmlRoundTripKeepsEveryNode)
{
    RyxGEnv env ("G-Env 1");
    setNodes (env, {{0, 0.1f, 0, 0},
                    {0.123456789f, 0.9f, 0.33f, 1},
                    {0.5f, 0.2f, -0.7f, 2},
                    {1, 0.8f, 0.25f, 0},
                    {1, 0.3f, 0, 0}});
    const auto xml = env.createXml ("GEnv0");
    EXPECT_EQ (xml->getTagName(), "GEnv0");
    ASSERT_EQ (xml->getNumChildElements(), 5);
    EXPECT_TRUE (xml->getChildElement (1)->hasAttribute ("c"));

    RyxGEnv restored ("G-Env 1");
    ASSERT_TRUE (restored.restoreFromXml (*xml));
    EXPECT_TRUE (sameNodes (nodesOf (restored), nodesOf (env)));
    EXPECT_FLOAT_EQ (restored.getValueAt (1.0f), env.getValueAt (1.0f));

    // A handover copy is exact as well.
    RyxGEnv copy ("G-Env 1");
    copy = env;
    EXPECT_TRUE (sameNodes (nodesOf (copy), nodesOf (env)));
}

TEST (RyxGEnv, MalformedNodeListsAreRepairedOrRejected)
{
    const auto parse = [] (const char* text) { return juce::parseXML (juce::String (text)); };
    const std::vector<Node> original{{0, 0.2f, 0, 0}, {0.4f, 0.7f, 0, 0}, {1, 0.2f, 0, 0}};
    const struct
    {
        const char* xml;
        bool accepted;
        std::vector<Node> expected;
    } cases[] = {
        // Unsorted: sorted by x.
        {R"(<p><node x="1" y="0.5"/><node x="0" y="0.1"/><node x="0.5" y="0.9" c="0.2"/></p>)",
         true,
         {{0, 0.1f, 0, 0}, {0.5f, 0.9f, 0.2f, 0}, {1, 0.5f, 0, 0}}},
        // Out of range: clamped.
        {R"(<p><node x="-2" y="7" c="-9" s="3"/><node x="4" y="-1" c="5"/></p>)",
         true,
         {{0, 1, -1, 3}, {1, 0, 1, 0}}},
        // Not reaching the ends: extended flat to 0 and 1.
        {R"(<p><node x="0.25" y="0.6"/><node x="0.75" y="0.4" c="1"/></p>)",
         true,
         {{0, 0.6f, 0, 0}, {0.25f, 0.6f, 0, 0}, {0.75f, 0.4f, 1, 0}, {1, 0.4f, 0, 0}}},
        // Missing and unreadable attributes read as 0; other children are skipped.
        {R"(<p><node/><junk x="0.5"/><node x="nan" y="inf"/><node x="1" y="1"/></p>)",
         true,
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}}},
        // Too few nodes to make a curve: the curve stays.
        {R"(<p><node x="0" y="1"/><other/></p>)", false, original},
        {R"(<p><a/><b/><c/></p>)", false, original},
        // No children: nothing changes.
        {R"(<p/>)", false, original},
        // One node joins the curve.
        {R"(<p><node x="0.6" y="1"/></p>)",
         true,
         {{0, 0.2f, 0, 0}, {0.4f, 0.7f, 0, 0}, {0.6f, 1, 0, 0}, {1, 0.2f, 0, 0}}},
    };
    for (const auto& c : cases)
    {
        RyxGEnv env ("G-Env 1");
        setNodes (env, {original[0], original[1], original[2]});
        const auto xml = parse (c.xml);
        ASSERT_NE (xml, nullptr) << c.xml;
        EXPECT_EQ (env.restoreFromXml (*xml), c.accepted) << c.xml;
        EXPECT_TRUE (sameNodes (nodesOf (env), c.expected)) << c.xml;
        expectUsableCurve (env);
    }
}

TEST (RyxGEnv, PresetFilesLoadThroughTheSameChecks)
{
    TempDataRoots roots;
    const auto folder = roots.folder().getChildFile (RyxGEnv::presetFolderName);
    ASSERT_TRUE (folder.createDirectory());

    RyxGEnv source ("G-Env 1");
    setNodes (source, {{0, 0, 0, 0}, {0.3f, 1, -0.5f, 0}, {1, 0.5f, 0, 0}});
    const auto good = folder.getChildFile (juce::String ("Ramp") + RyxGEnv::presetExtension);
    ASSERT_TRUE (source.createXml ("GEnvPreset")->writeTo (good));

    RyxGEnv env ("G-Env 2");
    EXPECT_TRUE (env.loadPresetFile (good));
    EXPECT_TRUE (sameNodes (nodesOf (env), nodesOf (source)));

    const auto broken = folder.getChildFile (juce::String ("Broken") + RyxGEnv::presetExtension);
    ASSERT_TRUE (broken.replaceWithText ("<GEnv><node x=\"0.5\""));
    EXPECT_FALSE (env.loadPresetFile (broken));
    EXPECT_FALSE (env.loadPresetFile (folder.getChildFile ("Missing.GnvPr")));
    EXPECT_TRUE (sameNodes (nodesOf (env), nodesOf (source)));
}

TEST (RyxGEnv, VoiceCopiesFollowTheirMaster)
{
    RyxGEnv master ("G-Env 1");
    int notifications = 0;
    RyxGEnv::Settings s;
    s.retrig = true;
    RyxGEnv copy ("G-Env 1");
    copy.nodesChanged = [&notifications] { ++notifications; };
    copy.prepare (rate, 512);
    copy.startNote (master, rate, s, false);

    auto* a = master.addNode (0, true, 0.25f, 0.9f, 0.0f);
    master.addNode (0, true, 0.75f, 0.1f, 0.0f);
    copy.updateForBlock (master, s, {});
    EXPECT_TRUE (sameNodes (nodesOf (copy), nodesOf (master)));
    EXPECT_EQ (notifications, 1);

    // Unchanged nodes cost a comparison, no copy and no notification.
    copy.updateForBlock (master, s, {});
    EXPECT_EQ (notifications, 1);

    // A node removed from the master while the note sounds is gone before the next block.
    master.removeNode (a);
    copy.updateForBlock (master, s, {});
    EXPECT_EQ (copy.getNumNodes(), 3);
    EXPECT_TRUE (sameNodes (nodesOf (copy), nodesOf (master)));

    // While an editor holds the master, the audio thread does not wait: the copy catches up later.
    std::atomic<bool> holding{false}, release{false};
    std::thread editor ([&] {
        const juce::ScopedLock sl (master.nodeLock);
        holding = true;
        while (!release)
            std::this_thread::yield();
    });
    while (!holding)
        std::this_thread::yield();
    EXPECT_FALSE (copy.tryCopyNodesFrom (master));
    release = true;
    editor.join();
    EXPECT_TRUE (copy.tryCopyNodesFrom (master));
}

TEST (RyxGEnv, AStoredListKeepsWhatAVoiceCopyHoldsWithoutAllocating)
{
    RyxGEnv master ("G-Env 1"), copy ("G-Env 1");
    RyxGEnv::Settings s;
    copy.prepare (rate, 512);
    copy.startNote (master, rate, s, false);

    juce::XmlElement stored ("p");
    for (int i = 0; i < 1000; ++i)
    {
        auto* node = stored.createNewChildElement ("node");
        node->setAttribute ("x", i / 1000.0);
        node->setAttribute ("y", i % 2 == 0 ? 0.1 : 0.9);
    }
    ASSERT_TRUE (master.restoreFromXml (stored));
    EXPECT_EQ (master.getNumNodes(), RyxGEnv::reservedNodes);
    EXPECT_EQ (master.getNode (master.getNumNodes() - 1).x, 1.0f); // the curve still ends at 1

    AllocationCounter::reset();
    copy.updateForBlock (master, s, {});
    EXPECT_EQ (AllocationCounter::count(), 0);
    EXPECT_TRUE (sameNodes (nodesOf (copy), nodesOf (master)));
}

TEST (RyxGEnv, NewSampleRatePlacesThePhase)
{
    const struct
    {
        bool retrig, loop;
        bool random;
        float phase;
    } cases[] = {{true, false, false, 0.4f}, {false, true, false, 0.3f}, {false, false, true, 0.0f}};
    for (const auto& c : cases)
    {
        RyxGEnv master ("G-Env 1");
        RyxGEnv::Settings s;
        s.phase = 0.4f;
        s.retrig = c.retrig;
        s.loop = c.loop;
        s.rateHz = 5.0f;
        RyxGEnv env ("G-Env 1");
        env.startNote (master, rate, s, false);
        if (!c.retrig)
        {
            // Park the phase at 0.3 by playing 0.06 s at 5 Hz from a retriggered start.
            s.retrig = true;
            s.phase = 0.0f;
            env.startNote (master, rate, s, false);
            s.retrig = false;
            env.updateForBlock (master, s, {});
            std::vector<float> buffer (2880);
            env.renderBlock (buffer.data(), 0, 2880);
        }
        const float before = env.getPhase();
        env.prepare (44100.0, 512);
        EXPECT_FLOAT_EQ (env.getIncrement(), 5.0f / 44100.0f);
        if (c.random)
        {
            EXPECT_NE (env.getPhase(), before);
        }
        else
        {
            EXPECT_NEAR (env.getPhase(), c.phase, 1.0e-5f);
        }
        EXPECT_GE (env.getPhase(), 0.0f);
        EXPECT_LT (env.getPhase(), 1.0f);
    }
}

TEST (RyxGEnv, APresetOfNinetyThousandNodesKeepsWhatTheCurveHolds)
{
    TempDataRoots roots;
    const auto folder = roots.folder().getChildFile (RyxGEnv::presetFolderName);
    ASSERT_TRUE (folder.createDirectory());
    // Pairs of nodes on one x, from x = 1 down to 0: sorted, each pair keeps its file order.
    const auto presetOf = [&] (int numPairs, const char* name) {
        std::string text ("<GEnvPreset>");
        for (int p = 0; p < numPairs; ++p)
        {
            const auto x = std::to_string ((double) (numPairs - 1 - p) / (numPairs - 1));
            text += "<node x=\"" + x + "\" y=\"0.25\"/><node x=\"" + x + "\" y=\"0.75\"/>";
        }
        text += "</GEnvPreset>";
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (text.data(), text.size()));
        return file;
    };

    RyxGEnv env ("G-Env 1");
    {
        const HangGuard guard ("a curve preset of 90,000 nodes", std::chrono::seconds (120));
        ASSERT_TRUE (env.loadPresetFile (presetOf (45000, "Dense.GnvPr")));
    }
    // The first maxNodes - 1 in x order and the last: the later node of the pair at 1.
    const auto nodes = nodesOf (env);
    ASSERT_EQ ((int) nodes.size(), GEnvCurve::maxNodes);
    EXPECT_EQ (nodes[0].x, 0.0f);
    for (int k = 0; k < GEnvCurve::maxNodes - 1; ++k)
        EXPECT_EQ (nodes[(size_t) k].y, k % 2 == 0 ? 0.25f : 0.75f) << k;
    EXPECT_EQ (nodes.back().x, 1.0f);
    EXPECT_EQ (nodes.back().y, 0.75f);
    expectUsableCurve (env);

    // Past the reader's bound the file is refused as a damaged one is: the curve stays.
    EXPECT_FALSE (env.loadPresetFile (presetOf (XmlReader::maxElements / 2, "Too Dense.GnvPr")));
    EXPECT_TRUE (sameNodes (nodesOf (env), nodes));
}
} // namespace RyxGEnvTests
