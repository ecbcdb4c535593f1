/*
 * Builds the oscillator mixer: one overlay placement in the main layout covers the display's page
 * area, and the strip controls go into the oscMixer layout, all parented to the mixer's name. A
 * drawn page picture supplies the captions, tracks, fader grooves, ticks and separators. The six
 * strips share the constants here, and both the placements and the picture derive their positions
 * from stripX, panY, faderY and faderHeight, so changing one moves both. The picture ends by
 * painting the wells of oscMixer's inset meters.
 */
#include "DefaultSkin.h"

#include "DefaultSkinGeometry.h"
#include "DefaultSkinImages.h"
#include "SkinControlArt.h"
#include "SkinPalette.h"
#include "SkinPanelPainter.h"

// The oscillator mixer, a page of the display: six strips (three wavetable oscillators, three
// samplers), each with a pan bar, a level fader with its two meters, solo and mute.
namespace
{
using namespace DefaultSkinGeometry;

constexpr const char* mixer = "oscEditor";
// Six strips of 56 from x 8 end at 344, inside the 352-pixel page. stripX(5) is 288.
constexpr int stripWidth = 56;
constexpr int panY = 24, panHeight = 10;
// The fader spans y 44–168, and the solo and mute row sits below it at 182.
constexpr int faderY = 44, faderHeight = 124;
constexpr int buttonsY = 182;

/** Sub-folder layouts name the skin's shared images from one level down. */
juce::String shared (const juce::String& file)
{
    return "../" + file;
}

struct Strip
{
    const char* prefix;
    int number;
    juce::String title;
};

// Prefix plus number form each control name, for example "wavetableGain2" or "samplerMute3".
const Strip strips[] = {{"wavetable", 1, "Osc 1"}, {"wavetable", 2, "Osc 2"}, {"wavetable", 3, "Osc 3"},
                        {"sampler", 1, "Smp 1"},   {"sampler", 2, "Smp 2"},   {"sampler", 3, "Smp 3"}};

int stripX (int index)
{
    return 8 + index * stripWidth;
}
} // namespace

void DefaultSkin::addMixer (const SkinTypefaces& fonts)
{
    using namespace DefaultSkinImages;
    const auto w = page.getWidth(), h = page.getHeight();

    // The mixer's placement sits under "RyxEditor" with the display's page rectangle, marked as an
    // overlay.
    auto& placement = main.place (mixer, "RyxEditor", page);
    placement.overlay = true;

    oscMixer.place ("backgroundImage", mixer, {0, 0, w, h}, "../Images/page_mixer.png");
    // Each lamp picture is made once and used by all six strips' solo or mute buttons.
    const auto solo = lampSwitch ("S", 22, 14);
    const auto mute = lampSwitch ("M", 22, 14);
    for (int i = 0; i < 6; ++i)
    {
        const auto& s = strips[i];
        const auto n = juce::String (s.number);
        const auto prefix = juce::String (s.prefix);
        const auto x = stripX (i);
        oscMixer.place (prefix + "Pan" + n, mixer, {x + 4, panY, 48, panHeight}, shared (panThumb));
        oscMixer.place (prefix + "Gain" + n, mixer, {x + 6, faderY, faderThumbWidth, faderHeight},
                        shared (faderThumb));
        // The meters are inset 4 pixels at each end of the fader, which gives y 48 and height 116.
        oscMixer.place (prefix + "Meter" + n + "Left", mixer, {x + 34, faderY + 4, 5, faderHeight - 8})
            .inset = true;
        oscMixer.place (prefix + "Meter" + n + "Right", mixer, {x + 41, faderY + 4, 5, faderHeight - 8})
            .inset = true;
        oscMixer.place (prefix + "Solo" + n, mixer, {x + 4, buttonsY, 22, 14}, shared (solo));
        oscMixer.place (prefix + "Mute" + n, mixer, {x + 30, buttonsY, 22, 14}, shared (mute));
    }

    add (SkinArt::draw (
        "Images/page_mixer.png", SkinArt::Kind::picture, 1, w, h, [=, &fonts] (juce::Graphics& g) {
            SkinPanelPainter::screen (g, {0, 0, w, h});
            for (int i = 0; i < 6; ++i)
            {
                const auto x = stripX (i);
                // The wavetable strips (i < 3) use the text colour for their titles, and the
                // samplers use the caption colour.
                SkinPanelPainter::caption (g, {x, 8, stripWidth, 8}, strips[i].title, fonts,
                                           i < 3 ? SkinPalette::text : SkinPalette::caption);

                // Pan: a short track with its centre marked.
                g.setColour (SkinPalette::track);
                // The track runs across x+6 to x+50 under the 48-pixel pan thumb. The centre mark
                // at x+27 is 2 pixels wide, centred on the strip's middle at x+28.
                g.fillRect (x + 6, panY + panHeight / 2 - 1, 44, 2);
                g.setColour (SkinPalette::caption);
                g.fillRect (x + 27, panY + 1, 2, panHeight - 2);

                // Level: a groove along the fader's travel with ticks beside it.
                const auto grooveX = x + 6 + faderThumbWidth / 2;
                // This is the travel of the thumb's centre: top = 44 + 5 = 49 and bottom = 44 +
                // 124 − 5 = 163.
                const auto top = faderY + faderThumbHeight / 2,
                           bottom = faderY + faderHeight - faderThumbHeight / 2;
                SkinPanelPainter::well (g,
                                        juce::Rectangle<float> ((float) grooveX - 2.0f, (float) top - 2.0f,
                                                                4.0f, (float) (bottom - top) + 4.0f),
                                        2.0f);
                g.setColour (SkinPalette::panelEdge);
                for (int t = 0; t <= 8; ++t)
                {
                    // Nine ticks divide the travel into eighths with integer division. For
                    // example, t = 1 gives 49 + 114·1/8 = 63. Ticks 0, 4 and 8 are 4 pixels long.
                    const auto y = top + (bottom - top) * t / 8;
                    g.fillRect (x + 2, y, t % 4 == 0 ? 4 : 2, 1);
                }

                // Each strip after the first gets a separator on its left. The one before strip 3,
                // between the oscillators and the samplers, uses the stronger button edge colour.
                if (i > 0)
                {
                    g.setColour (i == 3 ? SkinPalette::buttonEdge : SkinPalette::panelEdge.withAlpha (0.5f));
                    g.fillRect (x - 1, 8, 1, h - 16);
                }
            }
            SkinPanelPainter::wells (g, oscMixer, mixer);
        }));
}
