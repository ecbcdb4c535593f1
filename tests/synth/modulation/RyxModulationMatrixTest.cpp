/*
 * Tests a modulation matrix that turns the rows of a shared "ModMatrix" document into connections
 * between registered sources and destinations. The setup mirrors a processor with one global
 * matrix and two voice matrices. Each test builds a Rig and edits rows, either through
 * setConnection or by setting row properties directly. It then runs blocks in processor order: the
 * global matrix clears and applies first, then each voice in turn, and the shared cutoff is read
 * right after its voice. Connection counts on every endpoint are checked against a tally
 * recomputed from the document, under random edits, restores, matrix destruction and a concurrent
 * audio thread.
 */
#include "synth/modulation/RyxModulationMatrix.h"
#include "core/RyxModulationSourceValue.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace RyxModulationMatrixTests
{

namespace
{
using IDs = MatrixTree::IDs;
// Block length passed to prepare and to every clear and apply call; the samples the tests read (0,
// 3, 10, blockSize - 1) all lie inside it.
constexpr int blockSize = 64;

/** A source that writes a constant and counts its renders. */
struct ConstantSource : RyxModulationSource
{
    // The name fills both identifying strings of the base. In Rig, global sources are added to
    // every matrix and per-voice ones only to a voice. renderedPerVoice makes isRenderedPerVoice
    // report true.
    ConstantSource (const juce::String& sourceName, bool global, float v, bool renderedPerVoice = false)
        : RyxModulationSource (sourceName, sourceName, global), value (v), perVoice (renderedPerVoice)
    {
    }
    void renderBlock (float* out, int start, int n) override
    {
        // Counted so tests can tell whether a matrix rendered the source or read the buffer
        // another matrix already left.
        ++renders;
        // Only [start, start + n) is written, so a single-sample call fills one slot.
        juce::FloatVectorOperations::fill (out + start, value, n);
    }
    bool isRenderedPerVoice() const override { return perVoice; }

    float value;
    // Only the macro in Rig sets this; OnlyTheNewestVoiceRendersAMacroAgain depends on it.
    bool perVoice;
    int renders = 0;
};

struct Destination : RyxModulationDestination
{
    Destination (const juce::String& destName, bool global)
        : RyxModulationDestination (destName, destName, global)
    {
    }
    // Reads channel 0 of the modulation buffer. Callers check isModulated first, because a
    // destination with no connection keeps whatever its buffer held.
    float at (int i) const { return modulationBuffer.getSample (0, i); }
};

/** A "ModMatrix" document served by a global matrix and two voices, as the processor and the voices
    register them: per-voice sources only in the voices, the shared destinations everywhere. */
struct Rig
{
    Rig()
    {
        // The global matrix holds the global sources and only fxMix. It never sees an LFO or
        // cutoff, so rows using them resolve only in the voices.
        global = std::make_unique<RyxModulationMatrix> (doc.get(), true);
        global->addSource (&wheel);
        global->addSource (&macro);
        global->addDestination (&fxMix);
        // Each voice registers its own LFO under the same name "LFO 1", so one row connects lfoA
        // in voice A and lfoB in voice B. The global sources and both destinations are the same
        // objects across matrices.
        for (auto* v : {&voiceA, &voiceB})
        {
            *v = std::make_unique<RyxModulationMatrix> (doc.get(), false);
            (*v)->addDestination (&cutoff);
            (*v)->addDestination (&fxMix);
            (*v)->addSource (v == &voiceA ? &lfoA : &lfoB);
            (*v)->addSource (&wheel);
            (*v)->addSource (&macro);
        }
        for (auto* m : matrices())
        {
            // Resolves the rows already in the document against what was just registered. Later
            // row edits reach the matrices without another call, as every test below relies on.
            m->rebuildConnections();
            m->prepare (48000.0, blockSize);
        }
    }

    // Raw pointers, so after a member is reset a caller must pass its own list, as
    // CountsStayExactAcrossEdits does.
    std::vector<RyxModulationMatrix*> matrices() const { return {global.get(), voiceA.get(), voiceB.get()}; }

    /** One block as the processor and the voices run it; returns what each voice read at "cutoff". */
    std::pair<float, float> runBlock (bool aIsNewest = true)
    {
        // The global matrix goes first and always as newest. Global sources are thus rendered once
        // into their output buffers, and fxMix starts each block from the global connections
        // before the voices add to it.
        global->clearDestinations (0, blockSize);
        global->applyConnections (0, blockSize, true);
        voiceA->clearDestinations (0, blockSize);
        // Only the voice flagged newest renders per-voice sources such as the macro again; the
        // other reads the buffer already there.
        voiceA->applyConnections (0, blockSize, aIsNewest);
        // cutoff is one object shared by both voices, so voice A's result must be read before
        // voice B clears it; 0 stands for an untouched buffer.
        const float a = cutoff.isModulated() ? cutoff.at (10) : 0.0f;
        voiceB->clearDestinations (0, blockSize);
        voiceB->applyConnections (0, blockSize, !aIsNewest);
        const float b = cutoff.isModulated() ? cutoff.at (10) : 0.0f;
        return {a, b};
    }

    // Writes source, dest and depth into the row through the document; every matrix's connection
    // records follow from that one edit.
    void connect (int row, const char* source, const char* dest, float depth = 1.0f)
    {
        doc->setConnection (row, source, dest, depth);
    }

    // Declared before the matrices, so it is destroyed after them when a Rig goes away.
    MatrixTree::Ptr doc{new MatrixTree (MatrixTree::modMatrixType)};
    // Same name, different values (1 and 0.25), so a voice's reading shows which LFO it used.
    ConstantSource lfoA{"LFO 1", false, 1.0f}, lfoB{"LFO 1", false, 0.25f};
    ConstantSource wheel{"Mod Wheel", true, 0.5f};
    // A global source that voices also render, because its last argument makes it per voice.
    ConstantSource macro{"Macro 1", true, 0.125f, true};
    // cutoff is registered only in the two voices; fxMix is registered in all three matrices.
    Destination cutoff{"Filter 1 Freq", false}, fxMix{"Insert FX 1 Mix", true};
    std::unique_ptr<RyxModulationMatrix> global, voiceA, voiceB;
};

/** Every row that resolves in a matrix has its record there, and the counts are the sums of those
    records over all matrices. */
void expectExactCounts (const std::vector<RyxModulationMatrix*>& matrices,
                        const std::vector<const ModulationDescription*>& endpoints)
{
    // A row that resolves in a matrix adds one to its source and one to its destination. An
    // endpoint shared by three matrices can therefore gain up to three from a single row.
    std::map<const ModulationDescription*, int> expected;
    for (auto* m : matrices)
    {
        const auto& tree = m->getTree().tree;
        for (int row = 0; row < tree.getNumChildren(); ++row)
        {
            const auto r = tree.getChild (row);
            RyxModulationSource* s = nullptr;
            RyxModulationDestination* d = nullptr;
            // Takes the first source whose name equals the row's source text; empty names never
            // match, so a row with an empty source resolves nowhere.
            for (auto* x : m->getSources())
                if (s == nullptr && x->name == r[IDs::source].toString() && x->name.isNotEmpty())
                    s = x;
            for (auto* x : m->getDestinations())
                if (d == nullptr && x->name == r[IDs::dest].toString() && x->name.isNotEmpty())
                    d = x;
            // A row resolves only if it is a connection child and both ends are registered in this
            // matrix. The matrix must hold a record at exactly that row index if and only if it
            // resolves.
            const bool resolves = r.hasType (IDs::connection) && s != nullptr && d != nullptr;
            EXPECT_EQ (m->getConnection (row) != nullptr, resolves) << "row " << row;
            if (resolves)
            {
                ++expected[s];
                ++expected[d];
            }
        }
    }
    for (auto* e : endpoints)
    {
        // Each endpoint is either a source or a destination, each with its own atomic
        // numConnections. An endpoint no row resolved to is expected at 0 through the map's
        // default.
        const int actual = dynamic_cast<const RyxModulationSource*> (e) != nullptr
                               ? dynamic_cast<const RyxModulationSource*> (e)->numConnections.load()
                               : dynamic_cast<const RyxModulationDestination*> (e)->numConnections.load();
        EXPECT_EQ (actual, expected[e]) << e->name;
    }
}

std::vector<const ModulationDescription*> endpointsOf (const Rig& r)
{
    return {&r.lfoA, &r.lfoB, &r.wheel, &r.macro, &r.cutoff, &r.fxMix};
}
} // namespace

TEST (RyxModulationMatrix, DepthAndInversion)
{
    const struct
    {
        float depth;
        bool invert;
        float added;
    } cases[] = {{1.0f, false, 1.0f},
                 {0.5f, false, 0.5f},
                 {0.5f, true, -0.5f},
                 {-0.5f, true, 0.5f},
                 {-0.25f, false, -0.25f}};
    for (const auto& c : cases)
    {
        Rig r;
        r.connect (0, "LFO 1", "Filter 1 Freq", c.depth);
        // Invert is set as a plain property rather than through setConnection, so the matrices
        // must react to direct row edits.
        r.doc->tree.getChild (0).setProperty (IDs::invert, c.invert, nullptr);
        const auto [a, b] = r.runBlock();
        EXPECT_FLOAT_EQ (a, c.added) << c.depth << " " << c.invert;
        EXPECT_FLOAT_EQ (b, c.added * 0.25f) << "voice B's own LFO";
    }
}

// Rows 0 and 5 hold the same connection, and each gets its own record. lfoA counts 2 (voice A
// only) and cutoff counts 4 (two rows in each voice). The two 0.5 depths add up to the full LFO
// value, while lfoA is rendered only once.
TEST (RyxModulationMatrix, IdenticalRowsCountTwiceAndRenderTheSourceOnce)
{
    Rig r;
    r.connect (0, "LFO 1", "Filter 1 Freq", 0.5f);
    r.connect (5, "LFO 1", "Filter 1 Freq", 0.5f);
    EXPECT_EQ (r.lfoA.numConnections.load(), 2);
    EXPECT_EQ (r.cutoff.numConnections.load(), 4); // one shared parameter, two voices
    EXPECT_EQ (r.voiceA->getNumActiveConnections(), 2);
    EXPECT_EQ (r.global->getNumActiveConnections(), 0); // the global matrix knows no LFO

    const auto [a, b] = r.runBlock();
    EXPECT_FLOAT_EQ (a, 1.0f);
    EXPECT_FLOAT_EQ (b, 0.25f);
    EXPECT_EQ (r.lfoA.renders, 1);
    expectExactCounts (r.matrices(), endpointsOf (r));
}

// The row is made inactive in one pass and given depth 0 in the other. The wheel keeps its three
// counts, one per matrix, and the global matrix still renders it, but fxMix is never marked
// modulated.
TEST (RyxModulationMatrix, InactiveAndZeroDepthRowsStayCountedButAddNothing)
{
    for (const auto& property : {IDs::active, IDs::depth})
    {
        Rig r;
        r.connect (0, "Mod Wheel", "Insert FX 1 Mix");
        r.doc->tree.getChild (0).setProperty (
            property, property == IDs::active ? juce::var (false) : juce::var (0.0), nullptr);
        EXPECT_EQ (r.wheel.numConnections.load(), 3);
        r.runBlock();
        EXPECT_EQ (r.wheel.renders, 1); // a counted global source is still rendered
        EXPECT_FALSE (r.fxMix.isModulated());
    }
}

// The wheel counts 2 because only the voices know cutoff. Emptying the source removes the row's
// record in each voice and drops both counts to 0, so voice A then reads 0.
TEST (RyxModulationMatrix, ClearingARowDeletesItsConnections)
{
    Rig r;
    r.connect (2, "Mod Wheel", "Filter 1 Freq");
    EXPECT_EQ (r.wheel.numConnections.load(), 2);
    EXPECT_FLOAT_EQ (r.runBlock().first, 0.5f);

    r.doc->tree.getChild (2).setProperty (IDs::source, "", nullptr);
    EXPECT_EQ (r.wheel.numConnections.load(), 0);
    EXPECT_EQ (r.cutoff.numConnections.load(), 0);
    EXPECT_EQ (r.voiceA->getConnection (2), nullptr);
    EXPECT_FLOAT_EQ (r.runBlock().first, 0.0f);
}

// With no connection, the 9 written at sample 3 survives a block untouched. Once alwaysModulated
// is set, clearDestinations zeroes the buffer regardless of connections.
TEST (RyxModulationMatrix, UnconnectedDestinationsAreLeftAlone)
{
    Rig r;
    r.cutoff.modulationBuffer.setSample (0, 3, 9.0f);
    r.runBlock();
    EXPECT_EQ (r.cutoff.at (3), 9.0f);
    EXPECT_FALSE (r.cutoff.isModulated());

    // Always-modulated destinations are cleared every block, connected or not.
    r.cutoff.alwaysModulated = true;
    r.runBlock();
    EXPECT_EQ (r.cutoff.at (3), 0.0f);
}

// fxMix sums the global row (wheel 0.5) with row 1 in each voice (lfoA 1, lfoB 0.25), giving 1.75.
// cutoff gets wheel 0.5 times depth 2, which is 1 in both voices.
TEST (RyxModulationMatrix, VoicesAccumulateIntoGlobalDestinations)
{
    Rig r;
    r.connect (0, "Mod Wheel", "Insert FX 1 Mix"); // global → global: the global matrix's
    r.connect (1, "LFO 1", "Insert FX 1 Mix"); // every voice adds its own LFO
    r.connect (2, "Mod Wheel", "Filter 1 Freq", 2.0f); // global source into each voice
    const auto [a, b] = r.runBlock();
    EXPECT_FLOAT_EQ (r.fxMix.at (0), 0.5f + 1.0f + 0.25f);
    EXPECT_FLOAT_EQ (r.fxMix.at (blockSize - 1), 1.75f);
    EXPECT_FLOAT_EQ (a, 1.0f);
    EXPECT_FLOAT_EQ (b, 1.0f);
    EXPECT_EQ (r.wheel.renders, 1); // the voices use the buffer the global matrix left

    // The next block starts again from the global connections.
    r.runBlock();
    // The global matrix clears fxMix at the start of every block, so the total stays 1.75 instead
    // of growing.
    EXPECT_FLOAT_EQ (r.fxMix.at (0), 1.75f);
}

// A per-voice global source is rendered twice per block: once by the global matrix and once by
// whichever voice is passed as newest. Both voices still read 0.125.
TEST (RyxModulationMatrix, OnlyTheNewestVoiceRendersAMacroAgain)
{
    Rig r;
    r.connect (0, "Macro 1", "Filter 1 Freq");
    r.runBlock (true);
    EXPECT_EQ (r.macro.renders, 2); // global matrix, then voice A
    r.runBlock (false);
    EXPECT_EQ (r.macro.renders, 4); // global matrix, then voice B
    const auto [a, b] = r.runBlock();
    EXPECT_FLOAT_EQ (a, 0.125f);
    EXPECT_FLOAT_EQ (b, 0.125f);
}

// A source ramping over 32 samples shows that 64 single-sample applies add exactly what one
// 64-sample apply adds. At sample 16 the value is 0.5, and with depth -0.5 that gives -0.25. No
// rebuildConnections is needed: the connection comes from an edit after prepare.
TEST (RyxModulationMatrix, SingleSampleCallsAddTheSameAsABlock)
{
    MatrixTree::Ptr doc = new MatrixTree (MatrixTree::modMatrixType);
    RyxModulationSourceValue ramp ("LFO 1", "LFO 1", false);
    Destination whole ("Filter 1 Freq", false);
    RyxModulationMatrix m (doc.get(), false);
    m.addSource (&ramp);
    m.addDestination (&whole);
    m.prepare (48000.0, blockSize);
    doc->setConnection (0, "LFO 1", "Filter 1 Freq", -0.5f);

    ramp.rampTo (1.0f, 32);
    m.clearDestinations (0, blockSize);
    m.applyConnections (0, blockSize, false);
    std::vector<float> block (whole.modulationBuffer.getReadPointer (0),
                              whole.modulationBuffer.getReadPointer (0) + blockSize);

    // Resets the ramp so the per-sample pass starts from the same state the block pass did.
    ramp.jumpTo (0.0f);
    ramp.rampTo (1.0f, 32);
    m.clearDestinations (0, blockSize);
    for (int i = 0; i < blockSize; ++i)
        m.applyConnections (i, 1, false);
    for (int i = 0; i < blockSize; ++i)
        EXPECT_FLOAT_EQ (whole.at (i), block[(size_t) i]) << i;
    EXPECT_FLOAT_EQ (block[16], -0.25f);
}

// Restoring replaces all rows: the hidden row 1 is dropped, later rows move up, and the document
// is padded to 16 rows. Old rows 2 and 7 lose their records. Old row 3 becomes row 2 with wheel
// times 0.5 into cutoff, so voice A reads 0.25.
TEST (RyxModulationMatrix, RestoreLeavesNoConnectionForRemovedRows)
{
    Rig r;
    r.connect (2, "LFO 1", "Filter 1 Freq");
    r.connect (7, "Mod Wheel", "Insert FX 1 Mix");

    // The loaded document hides its row 1 (a live connection) and has only 10 rows.
    juce::XmlElement state ("RYX2");
    auto* doc = state.createNewChildElement (MatrixTree::modMatrixType);
    for (int i = 0; i < 10; ++i)
        doc->createNewChildElement ("connection");
    doc->getChildElement (1)->setAttribute ("source", "LFO 1");
    doc->getChildElement (1)->setAttribute ("dest", "Filter 1 Freq");
    doc->getChildElement (1)->setAttribute ("hidden", "1");
    doc->getChildElement (3)->setAttribute ("source", "Mod Wheel");
    doc->getChildElement (3)->setAttribute ("dest", "Filter 1 Freq");
    doc->getChildElement (3)->setAttribute ("depth", "0.5");
    r.doc->restoreFromXml (state);

    ASSERT_EQ (r.doc->tree.getNumChildren(), 16);
    EXPECT_EQ (r.lfoA.numConnections.load(), 0);
    EXPECT_NE (r.voiceA->getConnection (2), nullptr); // row 3 moved up to 2
    EXPECT_EQ (r.voiceA->getConnection (3), nullptr);
    EXPECT_EQ (r.global->getConnection (7), nullptr);
    EXPECT_FLOAT_EQ (r.runBlock().first, 0.25f);
    EXPECT_FALSE (r.fxMix.isModulated());
    expectExactCounts (r.matrices(), endpointsOf (r));

    // Editing a padded row stores its record at that row, and a later edit elsewhere leaves it.
    r.connect (12, "LFO 1", "Filter 1 Freq");
    EXPECT_NE (r.voiceA->getConnection (12), nullptr);
    // An edit at row 10 must neither move nor drop the record already stored at row 12.
    r.connect (10, "LFO 1", "Filter 1 Freq");
    EXPECT_NE (r.voiceA->getConnection (12), nullptr);
    expectExactCounts (r.matrices(), endpointsOf (r));
}

// Runs 400 seeded random edits, mixing known, empty and unknown names, single-property sets,
// removals or moves, and a set at row 99 after adding missing rows. After each edit and block,
// every record and count must match the document.
TEST (RyxModulationMatrix, CountsStayExactAcrossEdits)
{
    Rig r;
    const char* sources[] = {"LFO 1", "Mod Wheel", "Macro 1", "", "Nowhere"};
    const char* dests[] = {"Filter 1 Freq", "Insert FX 1 Mix", "", "Nowhere"};
    juce::Random random (7);
    for (int step = 0; step < 400; ++step)
    {
        // The row is drawn from the current count, which removals change.
        const int row = random.nextInt (r.doc->tree.getNumChildren());
        auto rowTree = r.doc->tree.getChild (row);
        switch (random.nextInt (6))
        {
            case 0:
                r.doc->setConnection (row, sources[random.nextInt (5)], dests[random.nextInt (4)],
                                      random.nextFloat());
                break;
            case 1:
                rowTree.setProperty (IDs::source, sources[random.nextInt (5)], nullptr);
                break;
            case 2:
                rowTree.setProperty (IDs::dest, dests[random.nextInt (4)], nullptr);
                break;
            case 3:
                rowTree.setProperty (IDs::active, random.nextBool(), nullptr);
                break;
            case 4:
                // Rows removed or moved by hand shift the rows after them.
                if (r.doc->tree.getNumChildren() > 12)
                    r.doc->tree.removeChild (row, nullptr);
                else
                    r.doc->tree.moveChild (row, random.nextInt (r.doc->tree.getNumChildren()), nullptr);
                break;
            default:
                r.doc->addMissingConnections();
                r.doc->setConnection (99, sources[random.nextInt (5)], dests[random.nextInt (4)], 1.0f);
                break;
        }
        r.runBlock (random.nextBool());
        expectExactCounts (r.matrices(), endpointsOf (r));
        if (testing::Test::HasFailure())
            FAIL() << "after step " << step;
    }

    // A matrix that goes takes its counts with it.
    r.voiceB.reset();
    r.global.reset();
    expectExactCounts ({r.voiceA.get()}, endpointsOf (r));
    EXPECT_EQ (r.lfoB.numConnections.load(), 0);
}

// A second thread runs blocks without pause while this thread edits rows. Editing lasts for at
// least 3000 edits and at least 50 blocks; after the join, every count must still be exact.
TEST (RyxModulationMatrix, EditsWhileTheAudioThreadApplies)
{
    Rig r;
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio ([&] {
        while (!stop)
        {
            r.runBlock();
            ++blocks;
        }
    });
    // Waits for the first block so that the edits overlap running audio.
    while (blocks == 0)
        std::this_thread::yield();
    const int blocksBefore = blocks;
    for (int i = 0; i < 3000 || blocks < blocksBefore + 50; ++i)
    {
        r.connect (i % 16, i % 3 == 0 ? "LFO 1" : "Mod Wheel",
                   i % 2 == 0 ? "Filter 1 Freq" : "Insert FX 1 Mix", (float) (i % 5) * 0.25f);
        if (i % 7 == 0)
            r.doc->tree.getChild ((i * 5) % 16).setProperty (IDs::source, "", nullptr);
    }
    stop = true;
    audio.join();
    expectExactCounts (r.matrices(), endpointsOf (r));
}

TEST (RyxModulationMatrix, AVoicesTwoMatricesShareADestinationThatFallsBackToZero)
{
    // A voice's "ModMatrix" and "MacroMatrix" both add into one destination. When a row stops
    // writing (made inactive, or its depth 0) while connections remain, the next block no longer
    // holds what it added: the other row's amount alone, then zeros.
    MatrixTree::Ptr modDoc{new MatrixTree (MatrixTree::modMatrixType)};
    MatrixTree::Ptr macroDoc{new MatrixTree (MatrixTree::macroMatrixType)};
    ConstantSource lfo{"LFO 1", false, 0.5f}, wheel{"Mod Wheel", true, 0.25f};
    Destination cutoff{"Filter 1 Freq", false}, pitch{"Pitch Fine All", false};
    RyxModulationMatrix mod (modDoc.get(), false), macro (macroDoc.get(), false);
    mod.addSource (&lfo);
    macro.addSource (&wheel);
    for (auto* m : {&mod, &macro})
    {
        m->addDestination (&cutoff);
        m->addDestination (&pitch);
        m->prepare (48000.0, blockSize);
    }
    // No global matrix exists here, so the wheel's output buffer is prepared and rendered by hand
    // once; every block then reads it.
    wheel.prepare (48000.0, blockSize);
    wheel.renderBlock (wheel.outputBuffer.getWritePointer (0), 0, blockSize); // the global matrix's render

    modDoc->setConnection (0, "LFO 1", "Filter 1 Freq", 1.0f);
    modDoc->setConnection (1, "LFO 1", "Pitch Fine All", 1.0f);
    macroDoc->setConnection (0, "Mod Wheel", "Filter 1 Freq", 2.0f);
    const auto block = [&] {
        for (auto* m : {&mod, &macro})
            m->clearDestinations (0, blockSize);
        for (auto* m : {&macro, &mod})
            m->applyConnections (0, blockSize, true);
        return std::pair{cutoff.isModulated() ? cutoff.at (blockSize - 1) : 0.0f,
                         pitch.isModulated() ? pitch.at (0) : 0.0f};
    };

    // cutoff is lfo 0.5 plus wheel 0.25 times depth 2, which is 1; pitch is lfo 0.5.
    EXPECT_EQ (block(), (std::pair{0.5f + 0.5f, 0.5f}));
    EXPECT_EQ (block(), (std::pair{0.5f + 0.5f, 0.5f}));
    modDoc->tree.getChild (0).setProperty (IDs::active, false, nullptr);
    // With the mod row to cutoff inactive, cutoff holds only the macro row's 0.5.
    EXPECT_EQ (block(), (std::pair{0.5f, 0.5f}));
    macroDoc->tree.getChild (0).setProperty (IDs::depth, 0.0, nullptr);
    modDoc->tree.getChild (1).setProperty (IDs::active, false, nullptr);
    EXPECT_EQ (block(), (std::pair{0.0f, 0.0f}));
    EXPECT_GE (cutoff.numConnections.load(), 1);
    EXPECT_EQ (cutoff.at (blockSize - 1), 0.0f);
    EXPECT_EQ (pitch.at (0), 0.0f);

    // Written again, then by neither.
    modDoc->tree.getChild (0).setProperty (IDs::active, true, nullptr);
    // Only the mod row writes again, so cutoff is 0.5; pitch stays 0 because its row is still
    // inactive.
    EXPECT_EQ (block(), (std::pair{0.5f, 0.0f}));
    modDoc->tree.getChild (0).setProperty (IDs::active, false, nullptr);
    EXPECT_EQ (block(), (std::pair{0.0f, 0.0f}));
    EXPECT_EQ (cutoff.at (0), 0.0f);
}
} // namespace RyxModulationMatrixTests
