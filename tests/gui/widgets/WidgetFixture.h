/*
 * Shared test fixture: a TestProcessor with two extra IntParameters and a HostSide listener that
 * counts what the host would be told. Tests read the counters directly, or save one before an
 * action and compare it afterwards. A helper builds mouse events so that widget handlers can be
 * called without a real mouse.
 */
#pragma once

#include "core/BoolParameter.h"
#include "core/FloatParameter.h"
#include "core/IntParameter.h"
#include "support/MessageLoop.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** What the host hears: gesture begins and ends, value messages. */
struct HostSide : juce::AudioProcessorListener
{
    /* Counts every value change, and counts it again as outside a gesture when no gesture is open. */
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float v) override
    {
        ++changes;
        changesOutsideGesture += inGesture ? 0 : 1;
        lastValue = v;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    /* inGesture is a single flag shared by all parameters. Any gesture end clears it. */
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override
    {
        ++begins;
        inGesture = true;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override
    {
        ++ends;
        inGesture = false;
    }

    int begins = 0, ends = 0, changes = 0, changesOutsideGesture = 0;
    bool inGesture = false;
    float lastValue = -1.0f;
};

/** A processor with parameters of each kind, its undo manager and a host-side listener. */
struct WidgetFixture : ::testing::Test
{
    WidgetFixture()
    {
        /* choice runs from 0 to 4 with five value texts, and three runs from 0 to 2. The listener
           is added only after the parameters exist. */
        processor.addParameter (choice = new IntParameter ("choice", "Choice", "", 0, 4, 0));
        choice->setValueTexts ({"Sine", "Saw", "Square", "Noise", "Pulse"});
        processor.addParameter (three = new IntParameter ("three", "Three", "", 0, 2, 0));
        processor.addListener (&host);
    }
    /* host is destroyed before processor, so it is removed from the processor's listeners here
       first. */
    ~WidgetFixture() override { processor.removeListener (&host); }

    TestProcessor processor;
    IntParameter* choice = nullptr;
    IntParameter* three = nullptr;
    juce::UndoManager undo;
    HostSide host;
};

/** A mouse event at a position of a component, with modifiers and a click count. */
inline juce::MouseEvent mouseEventAt (juce::Component& c, juce::Point<float> pos,
                                      juce::ModifierKeys mods = {}, int clicks = 1)
{
    /* The event's position and time double as the mouse-down position and time. Pressure is 1 and
       every other pen value is 0. */
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, pos, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, pos, now, clicks,
                             false);
}
