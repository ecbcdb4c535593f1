/*
 * Builds the controls of one envelope from its EnvelopeParameters. Each child is bound to one
 * parameter, records its edits in the processor's undo manager and is named after the panel. The
 * constructor creates and shows every child. getSliders gathers the faders and knobs in column
 * order and skips the amount knob when the envelope has none. resized hands each of those sliders
 * an equal column, and the destructor releases the children in the reverse of the order they were
 * made.
 */
#include "gui/panels/RyxAdsrComponent.h"

#include "gui/panels/SectionPanelParts.h"
#include "plugin/RyxAudioProcessor.h"

namespace
{
constexpr int margin = 4;
constexpr double knobInterval = 0.01;

/** The style menu: one item per value text, from 0 up to the first value without one. */
juce::ComboBox* makeStyleMenu (PluginParameter& style)
{
    // Step i becomes item id i + 1, because a combo box id of 0 means nothing is selected. With
    // four steps of which only steps 0 to 2 have text, the menu holds ids 1 to 3 and step 3 never
    // appears.
    auto* box = new juce::ComboBox();
    for (int i = 0; i < style.getNumSteps(); ++i)
    {
        const auto text = style.getValueText (i);
        if (!style.hasValueText (i) || text.isEmpty())
            break;
        box->addItem (text, i + 1);
    }
    return box;
}

/** A fader grabs its thumb where it is clicked: a click on the track never moves the value. */
template <typename Fader>
void addFader (juce::Component& panel, std::unique_ptr<Fader>& fader, Fader* made, const juce::String& name)
{
    fader.reset (made);
    fader->setName (name);
    panel.addAndMakeVisible (*fader);
    fader->setSliderSnapsToMousePosition (false);
}
} // namespace

// The initialiser dereferences processor, so it must not be null.
RyxAdsrComponent::RyxAdsrComponent (const juce::String& name, RyxAudioProcessor* processor,
                                    EnvelopeParameters& set)
    : undoManager (&processor->undoManager)
{
    setName (name);

    typeBox = std::make_unique<ParamComboBox> (name + "TypeComboBox", makeStyleMenu (*set.style), set.style,
                                               undoManager);
    addAndMakeVisible (*typeBox);
    typeArrows = std::make_unique<NavigationArrowsComp> (typeBox->getComboBox());
    // Index 0 puts the arrows at the back of the z-order, behind the menu they step through.
    addAndMakeVisible (*typeArrows, 0);
    typeArrows->setName (name + "TypeComboBoxArrows");

    addFader (*this, attackFader, new AdsrParamSlider (set.attack, undoManager, true), name + "AttackFader");
    addFader (*this, decayFader, new AdsrParamSlider (set.decay, undoManager, true), name + "DecayFader");
    addFader (
        *this, sustainFader,
        new ParamSlider (set.sustain, juce::Slider::LinearVertical, juce::Slider::NoTextBox, undoManager),
        name + "SustainFader");
    addFader (*this, releaseFader, new AdsrParamSlider (set.release, undoManager, false),
              name + "ReleaseFader");

    addKnob (curveKnob, set.curve, name + "CurveKnob");
    addKnob (velocityKnob, set.velocity, name + "VeloKnob");
    // Only envelopes that carry an amount parameter get a seventh control. Otherwise amountKnob
    // stays null and getSliders leaves it out.
    if (set.amount != nullptr)
        addKnob (amountKnob, set.amount, name + "AmountKnob");
}

RyxAdsrComponent::~RyxAdsrComponent()
{
    amountKnob.reset();
    velocityKnob.reset();
    curveKnob.reset();
    releaseFader.reset();
    sustainFader.reset();
    decayFader.reset();
    attackFader.reset();
    typeArrows.reset();
    typeBox.reset();
}

ParamSlider* RyxAdsrComponent::addKnob (std::unique_ptr<ParamSlider>& knob, PluginParameter* parameter,
                                        const juce::String& name)
{
    // The editor gives the value bubbles their parent.
    knob = SectionPanelParts::makeKnob (parameter, name, undoManager, nullptr, knobInterval);
    addAndMakeVisible (*knob);
    return knob.get();
}

juce::Array<juce::Slider*> RyxAdsrComponent::getSliders() const
{
    juce::Array<juce::Slider*> sliders;
    // The casts bring the three widget types to one element type, so a single initializer list can
    // hold all of them.
    for (auto* slider : {(juce::Slider*) attackFader.get(), (juce::Slider*) decayFader.get(),
                         (juce::Slider*) sustainFader.get(), (juce::Slider*) releaseFader.get(),
                         (juce::Slider*) curveKnob.get(), (juce::Slider*) velocityKnob.get(),
                         (juce::Slider*) amountKnob.get()})
        if (slider != nullptr)
            sliders.add (slider);
    return sliders;
}

void RyxAdsrComponent::resized()
{
    const auto sliders = getSliders();
    const int w = juce::jmax (0, getWidth() - 2 * margin), h = juce::jmax (0, getHeight() - 2 * margin);
    // The divisor is six or seven. For example, a width of 100 gives w = 92, and seven sliders get
    // 13-pixel columns at x = 4, 17, and so on up to 82, leaving one pixel unused on the right.
    const int column = w / sliders.size();
    int x = margin, left = w;
    for (auto* slider : sliders)
    {
        const int width = juce::jmin (column, left);
        slider->setBounds (x, margin, width, h);
        x += width;
        left -= width;
    }
}
