// The effect pages: one folder per effect (or family) inside the skin's effect folder, each with
// its "layout.xml" and page background; the controls reuse the skin's shared knob strips and
// fader thumbs, the switches and buttons are drawn here with their captions.
#include "DefaultSkin.h"

#include "DefaultSkinImages.h"
#include "SkinControlArt.h"
#include "SkinPalette.h"
#include "SkinPanelPainter.h"
#include "SkinText.h"

namespace
{
using R = juce::Rectangle<int>;
using Side = SkinPlacement::CaptionSide;

// The page fills the slot panel, behind the panel's own controls: the effect menu along the top
// left (down to y 22) and the level knobs, meters, post-send switch and send knobs along the
// bottom (from y 132). A page's controls and captions keep to the band between.
constexpr int pageWidth = 352, pageHeight = 188;
// Knob column i starts at col(i) = 16 + 56·i, so column 5 sits at 296 and its 28-pixel knob ends
// at 324, inside the 352-pixel page. Row 1 at y 30 stays below the effect menu, which ends at y
// 22. Row 2 at y 78 ends at 106, which leaves room for captions above the panel's controls at y
// 132.
constexpr int knobSize = 28, column = 56, left = 16, row1 = 30, row2 = 78;
// A fader from y 30 with height 76 ends at 106, level with the bottom of a row-2 knob. The switch
// width equals one knob column.
constexpr int faderTop = 30, faderWidth = 20, faderHeight = 76, switchWidth = 56, switchHeight = 14;

/** A layout file of the effect folder refers to the skin's shared images from two levels down. */
juce::String shared (const char* file)
{
    // The layout file lives in "FX/<folder>/", two levels below the skin folder, so
    // "Images/knob_28.png" becomes "../../Images/knob_28.png".
    return juce::String ("../../") + file;
}

int col (int i)
{
    // Worked example: col(2) = 16 + 2·56 = 128 and col(4) = 240.
    return left + i * column;
}

/** One effect folder while it is built: its layout and the page backgrounds it draws. */
struct PageBuilder
{
    // Placements pile up here in the order the page places them. finish() later moves the
    // background placements to the front and hands the whole layout on.
    SkinLayout layout;

    SkinPlacement& knob (const juce::String& name, int x, int y, const juce::String& caption)
    {
        // The placement has no parent, takes the skin's 28-pixel knob strip, and is returned by
        // reference so callers can set more fields.
        auto& p = layout.place (name, {}, {x, y, knobSize, knobSize}, shared (DefaultSkinImages::knob28));
        p.hasDisabledImages = true; // the strip's second column: the compressor's locked release
        p.caption = caption;
        return p;
    }

    /** A vertical fader; a threshold fader takes its thumb from "image". */
    SkinPlacement& fader (const juce::String& name, int x, int y, const juce::String& caption, bool threshold,
                          int height = faderHeight)
    {
        // The fader's width is the thumb's 20 pixels. The height defaults to the common fader
        // travel, and Multiband passes a shorter one.
        auto& p = layout.place (name, {}, {x, y, faderWidth, height});
        // A threshold fader stores the thumb path under the "image" attribute and leaves source
        // empty. Other faders use the thumb as their source.
        if (threshold)
            p.attributes.set ("image", shared (DefaultSkinImages::faderThumb));
        else
            p.source = shared (DefaultSkinImages::faderThumb);
        p.caption = caption;
        // The fader is marked inset, like every placement made through well().
        p.inset = true;
        return p;
    }

    SkinPlacement& well (const juce::String& name, R bounds, const juce::String& source = {})
    {
        // The source is optional. Meters and menus pass none and are only marked inset.
        auto& p = layout.place (name, {}, bounds, source);
        p.inset = true;
        return p;
    }
};
} // namespace

// The function first fills the map from effect key to folder, then builds one PageBuilder per
// folder and hands it to finish(). Several keys share a folder, such as the eight distortion keys
// and the two delay keys.
void DefaultSkin::addFxPages (const SkinTypefaces& fonts)
{
    // The effect keys (menu names without blanks, '-', '_', '.') and the folder each reads.
    // clang-format off
    const std::pair<const char*, const char*> folders[] = {
        { "Chorus", "Chorus" },       { "Phaser", "Phaser" },         { "Ensemble", "Ensemble" },
        { "Comp", "Comp" },           { "Limiter", "Limiter" },       { "ZizaRere", "VolumeShaper" },
        { "ZedOru", "Expander" },     { "Swirlwarp", "Disperser" },   { "Hall", "Hall" },
        { "Plate", "Plate" },         { "Hallmaker", "Hallmaker" },   { "Convolution", "Convolution" },
        { "Delay", "Delay" },         { "PingPong", "Delay" },        { "DualDelay", "DualDelay" },
        { "MultiComp", "Multiband" }, { "MultiLim", "Multiband" },
        { "WShaper", "Distortion" },  { "CShaper", "Distortion" },    { "RingMod", "Distortion" },
        { "BitCrusher", "Distortion" }, { "TubeDrive", "Distortion" }, { "HighGain", "Distortion" },
        { "Clipper", "Distortion" },  { "TapeV1", "Distortion" },     { "Brassify", "Distortion" },
    };
    // clang-format on
    for (const auto& [key, folder] : folders)
        fxLayoutFolders.set (key, folder);

    // lampSwitch makes the switch art and returns its path within the skin folder. The path is
    // lifted two levels for the effect layout. Width defaults to one column.
    const auto switchArt = [this] (const juce::String& caption, int w = switchWidth) {
        return shared (lampSwitch (caption, w, switchHeight).toRawUTF8());
    };
    // The tab picture is written at "FX/<folder>/…" within the skin, and the layout refers to it
    // as "../../FX/<folder>/…", which resolves back into the same folder.
    const auto tabArt = [this, &fonts] (const juce::String& file, const juce::String& caption, int w) {
        add (SkinControlArt::selectorTab (file, w, switchHeight, caption, fonts));
        return shared (file.toRawUTF8());
    };

    /** Adds the folder: its background placement(s) drawn from the layout's captions and wells. */
    const auto finish = [this,
                         &fonts] (const juce::String& folder, PageBuilder& page,
                                  std::vector<std::pair<juce::String, juce::String>> backgrounds,
                                  std::function<void (juce::Graphics&, const juce::String&)> extra = {}) {
        // Each background pair gives one full-page picture and one overlay placement of the same
        // name. Only the pair's first string is read here.
        for (const auto& background : backgrounds)
        {
            // A copy, not a structured binding: lambdas may not capture those before C++20.
            const auto pageName = background.first;
            const auto file = "FX/" + folder + "/" + pageName + ".png";
            // The painter captures its own copy of the layout. page.layout is moved into fxPages
            // at the end of finish(), so a reference to it would no longer hold these placements.
            const auto layout = page.layout;
            add (SkinArt::draw (file, SkinArt::Kind::picture, 1, pageWidth, pageHeight,
                                [this, layout, pageName, extra, &fonts] (juce::Graphics& g) {
                                    // Paint order runs from the bottom up: the screen fill, then
                                    // the slot panel's own wells and captions, then the page's,
                                    // and last the optional extra painter, which gets the page
                                    // name.
                                    SkinPanelPainter::screen (g, {0, 0, pageWidth, pageHeight});
                                    // The page hides the panel's blank face: it brings the wells
                                    // and captions of the panel's own controls.
                                    SkinPanelPainter::wells (g, main, "FxModuleComponent");
                                    SkinPanelPainter::captions (g, main, "FxModuleComponent", fonts);
                                    SkinPanelPainter::wells (g, layout, {});
                                    SkinPanelPainter::captions (g, layout, {}, fonts);
                                    if (extra)
                                        extra (g, pageName);
                                }));
            auto& p = page.layout.place (pageName, {}, {0, 0, pageWidth, pageHeight}, pageName + ".png");
            p.overlay = true;
        }
        // The backgrounds lie first, under everything they show.
        std::rotate (page.layout.placements.begin(),
                     page.layout.placements.end() - (std::ptrdiff_t) backgrounds.size(),
                     page.layout.placements.end());
        // After the move, page.layout is no longer used. fxPages keeps the folder name with its
        // finished layout.
        fxPages.emplace_back (folder, std::move (page.layout));
    };

    {
        PageBuilder p;
        // Worked example: i = 4 gives column 4 % 3 = 1 at x 72 in row 2, because i is not below 3.
        // The first three entries fill row 1.
        const char* names[][2] = {{"sliderRate", "Rate"},      {"sliderDepth", "Depth"},
                                  {"sliderMinDelay", "Delay"}, {"sliderFeedback", "Feedback"},
                                  {"sliderHpVol", "HP Level"}, {"sliderHiPass", "Hi-Pass"}};
        for (int i = 0; i < 6; ++i)
            p.knob (names[i][0], col (i % 3), i < 3 ? row1 : row2, names[i][1]);
        finish ("Chorus", p, {{"background", "Chorus"}});
    }
    {
        PageBuilder p;
        p.knob ("sliderPoles", col (0), row1, "Poles");
        p.knob ("sliderFreq", col (1), row1, "Freq");
        p.knob ("sliderFeedback", col (2), row1, "Feedback");
        p.knob ("sliderPhase", col (3), row1, "Phase");
        // The rate and the tempo-sync knob take turns on one spot.
        p.knob ("sliderRate", col (0), row2, "Rate");
        // The sync knob takes the rate knob's bounds with no caption, so only "Rate" is painted
        // under the shared spot.
        p.knob ("sliderSync", col (0), row2, {});
        p.knob ("sliderAmount", col (1), row2, "Amount");
        // Placing the switch at y 78 + 7 = 85 centres it on the row: 85 + 14/2 = 92, and a row-2
        // knob's centre is 78 + 28/2 = 92.
        p.layout.place ("buttonSync", {}, {col (2), row2 + 7, switchWidth, switchHeight}, switchArt ("Sync"));
        finish ("Phaser", p, {{"background", "Phaser"}});
    }
    {
        PageBuilder p;
        const char* names[][2] = {{"sliderRate", "Rate"},
                                  {"sliderDepth", "Depth"},
                                  {"sliderMinDelay", "Delay"},
                                  {"sliderFeedback", "Feedback"},
                                  {"sliderVariations1", "Spread 1"},
                                  {"sliderVariations2", "Spread 2"}};
        for (int i = 0; i < 6; ++i)
            p.knob (names[i][0], col (i % 3), i < 3 ? row1 : row2, names[i][1]);
        finish ("Ensemble", p, {{"background", "Ensemble"}});
    }

    // The compressor and limiter: threshold fader, meters and the reduction bar on the left.
    const auto dynamicsStrip = [] (PageBuilder& p, const juce::String& threshold) {
        // The strip's x positions run: threshold fader 16–36, meters at 44 and 52 (each 4 wide),
        // and the GR bar at 64–72. The knobs then start at col(2) = 128.
        p.fader (threshold, left, faderTop, "Thresh", true);
        p.well ("meterL", {left + 28, faderTop, 4, faderHeight});
        p.well ("meterR", {left + 36, faderTop, 4, faderHeight});
        // well() returns the placement, so the caption can be set on the returned value.
        p.well ("grMeter", {left + 48, faderTop, 8, faderHeight}).caption = "GR";
    };
    {
        PageBuilder p;
        dynamicsStrip (p, "thresholdSlider");
        p.knob ("ratioSlider", col (2), row1, "Ratio");
        p.knob ("attackSlider", col (3), row1, "Attack");
        p.knob ("relesaseSlider", col (2), row2, "Release");
        p.knob ("makeupSlider", col (3), row2, "Makeup");
        // x = col(4) − 14 = 226 puts the switch centre at 254, which is the centre of a knob in
        // column 4.
        p.layout.place ("autoRelButton", {}, {col (4) - 14, row2 + 7, switchWidth, switchHeight},
                        switchArt ("Auto"));
        finish ("Comp", p, {{"background", "Compressor"}});
    }
    {
        PageBuilder p;
        dynamicsStrip (p, "sliderThreshold");
        p.knob ("sliderRelease", col (2), row1, "Release");
        p.knob ("sliderLookahead", col (3), row1, "Look-ahead");
        p.layout.place ("buttonSoftclip", {}, {col (2) - 14, row2 + 7, switchWidth + 8, switchHeight},
                        switchArt ("Soft clip", switchWidth + 8));
        finish ("Limiter", p, {{"background", "Limiter"}});
    }
    {
        PageBuilder p;
        const char* syncTypes[] = {"Host Sync", "Retrigger", "One Shot"};
        const char* shapes[] = {"Quarter", "Half", "Half Sharp"};
        // The three tabs are 56 wide on a 60-pixel step, at x 16, 76 and 136, ending at 192. This
        // leaves columns 4 and 5 (x 240 and 296) free for the knobs.
        for (int i = 0; i < 3; ++i)
        {
            // n runs from 1 to 3 and numbers both the control name and the tab file, for example
            // "SyncTypeButton2" with "sync_type_2.png".
            const auto n = juce::String (i + 1);
            p.layout.place ("SyncTypeButton" + n, {}, {left + i * 60, row1 + 7, 56, switchHeight},
                            tabArt ("FX/VolumeShaper/sync_type_" + n + ".png", syncTypes[i], 56));
            p.layout.place ("EnvShapeButton" + n, {}, {left + i * 60, row2 + 7, 56, switchHeight},
                            tabArt ("FX/VolumeShaper/shape_" + n + ".png", shapes[i], 56));
        }
        // The two knobs right of the rows, half way between them.
        p.knob ("sliderSyncValue", col (4), (row1 + row2) / 2, "Length");
        // (30 + 78) / 2 = 54 sets the knob halfway between the two tab rows.
        p.knob ("sliderPhase", col (5), (row1 + row2) / 2, "Phase");
        finish ("VolumeShaper", p, {{"background", "Volume Shaper"}});
    }
    {
        PageBuilder p;
        p.knob ("sliderLfoRate", col (0), row1, "Rate");
        p.knob ("sliderLfoDepth", col (1), row1, "Depth");
        p.knob ("sliderDelayLength", col (2), row1, "Delay");
        finish ("Expander", p, {{"background", "Expander"}});
    }
    {
        PageBuilder p;
        p.knob ("sliderNumPoles", col (0), row1, "Poles");
        p.knob ("sliderFrequency", col (1), row1, "Frequency");
        p.knob ("sliderResonance", col (2), row1, "Resonance");
        finish ("Disperser", p, {{"background", "Disperser"}});
    }

    // The plate and the hall: five knobs and the decay knob with its time under it.
    const auto reverb = [&] (const juce::String& folder, const juce::String& title, const char* second,
                             const char* lowCaption, const char* highCaption) {
        // The pattern runs as follows: three knobs in row 1, two filter knobs in row 2, and decay
        // in column 3 of row 1.
        PageBuilder p;
        p.knob ("sizeSlider", col (0), row1, "Size");
        // The caption is picked by the knob name. "earlyLateSlider" gets "Early/Late", and any
        // other name, such as the Plate's "earlyLevelSlider", gets "Diffusion".
        p.knob (second, col (1), row1,
                juce::String (second) == "earlyLateSlider" ? "Early/Late" : "Diffusion");
        p.knob ("modAmountSlider", col (2), row1, "Mod");
        p.knob ("highPassSlider", col (0), row2, lowCaption);
        p.knob ("lowPassSlider", col (1), row2, highCaption);
        p.knob ("decaySlider", col (3), row1, "Decay");
        // x 172 with width 52 has its centre at 198, the centre of the decay knob at col(3) = 184.
        // y 76 lies just under the knob, which ends at 58.
        auto& label = p.well ("decayLabel", {col (3) - 12, row1 + 46, 52, 12});
        // The label's colour is stored as a display string that includes its alpha.
        label.textColour = SkinPalette::text.toDisplayString (true);
        finish (folder, p, {{"background", title}});
    };
    reverb ("Hall", "Hall", "earlyLateSlider", "Low Shelf", "High Shelf");
    reverb ("Plate", "Plate", "earlyLevelSlider", "High Damp", "Low Damp");
    {
        PageBuilder p;
        const char* names[][2] = {{"sliderSize", "Size"},
                                  {"sliderDiffusion", "Diffusion"},
                                  {"sliderDrive", "Drive"},
                                  {"sliderHighPass", "Tone"},
                                  {"sliderWidth", "Width"}};
        // Five names on the three-column grid: i = 3 and i = 4 wrap to columns 0 and 1 of row 2.
        for (int i = 0; i < 5; ++i)
            p.knob (names[i][0], col (i % 3), i < 3 ? row1 : row2, names[i][1]);
        finish ("Hallmaker", p, {{"background", "Hallmaker"}});
    }
    {
        PageBuilder p;
        // The menu is 200 × 18 at y 38, with its caption above its left end instead of below.
        auto& menu = p.well ("convolutionFilesMenu", {left, row1 + 8, 200, 18});
        menu.caption = "Impulse";
        menu.captionSide = Side::aboveLeft;
        p.knob ("lowPassSlider", col (0), row2, "Low Pass");
        p.knob ("highPassSlider", col (1), row2, "High Pass");
        finish ("Convolution", p, {{"background", "Convolution"}});
    }
    {
        PageBuilder p;
        p.knob ("sliderDelayMs", col (0), row1, "Time");
        // The sync division knob shares the time knob's bounds with no caption, just as the
        // Phaser's rate and sync knobs do.
        p.knob ("sliderSyncValue", col (0), row1, {});
        p.knob ("sliderFeedback", col (1), row1, "Feedback");
        p.knob ("sliderOffset", col (2), row1, "Offset");
        p.knob ("sliderSpread", col (3), row1, "Spread");
        p.knob ("sliderLowPass", col (4), row1, "Low Pass");
        p.knob ("sliderHighPass", col (5), row1, "High Pass");
        // The sync switch, then the divisions it picks from, on one row.
        p.layout.place ("buttonSyncOn", {}, {left - 8, row2 + 7, switchWidth, switchHeight},
                        switchArt ("Sync"));
        // The eight 28-pixel tabs start at x 72 on a 30-pixel step. The last one lies at 282–310,
        // to the right of the Sync switch at 8–64.
        const char* ordered[] = {"1/16", "1/8", "3/16", "1/4", "5/16", "3/8", "1/2", "1 Bar"};
        for (int i = 0; i < 8; ++i)
        {
            // n numbers each tab from 1 to 8 in both its control name and its file name, such as
            // "syncButton3" with "division_3.png".
            const auto n = juce::String (i + 1);
            p.layout.place ("syncButton" + n, {}, {left + 56 + i * 30, row2 + 7, 28, switchHeight},
                            tabArt ("FX/Delay/division_" + n + ".png", ordered[i], 28));
        }
        finish ("Delay", p, {{"background", "Delay"}});
    }
    {
        PageBuilder p;
        // A time knob of each kind shares one entry per side.
        p.knob ("sliderDelayL", col (0), row1, "Left");
        p.knob ("sliderDelayR", col (1), row1, "Right");
        p.knob ("sliderFeedback", col (2), row1, "Feedback");
        p.knob ("sliderOffset", col (3), row1, "Offset");
        p.knob ("sliderLowPass", col (0), row2, "Low Pass");
        p.knob ("sliderHighPass", col (1), row2, "High Pass");
        p.knob ("sliderSpread", col (2), row2, "Spread");
        // x = col(3) − 14 = 170 centres the switch on a column-3 knob, as on the compressor page.
        p.layout.place ("buttonSyncOn", {}, {col (3) - 14, row2 + 7, switchWidth, switchHeight},
                        switchArt ("Sync"));
        finish ("DualDelay", p, {{"background", "Dual Delay"}});
    }
    {
        PageBuilder p;
        // The band names sit over the faders, clear of the effect menu.
        constexpr int multibandTop = 36, multibandHeight = faderHeight - 6;
        // Each band is 76 wide from x = 16 + 76·b. It holds the GR bar at x, the threshold fader
        // at x+12, the gain fader at x+44, and the two 2-pixel meters at x+68 and x+72, which end
        // at x+74. The faders are 70 tall from y 36, so they end at 106 like the other pages'
        // faders.
        for (int b = 0; b < 3; ++b)
        {
            const auto n = juce::String (b + 1);
            const int x = left + b * 76;
            p.well ("grMeter" + n, {x, multibandTop, 6, multibandHeight});
            p.fader ("thresholdSlider" + n, x + 12, multibandTop, "Thresh", true, multibandHeight);
            p.fader ("gainSlider" + n, x + 44, multibandTop, "Gain", false, multibandHeight);
            p.well ("inputMeter" + n, {x + 68, multibandTop, 2, multibandHeight});
            p.well ("outputMeter" + n, {x + 72, multibandTop, 2, multibandHeight});
        }
        // Ratio and rate follow the third band, which ends at 242: ratio at 248–268 and rate at
        // 280–300.
        p.fader ("sliderRatio", left + 232, multibandTop, "Ratio", false, multibandHeight);
        p.fader ("sliderRate", left + 264, multibandTop, "Rate", false, multibandHeight);
        // Band names sit at y 25–33, between the effect menu and the faders. The painter ignores
        // the page name, so both backgrounds show them.
        const auto bands = [&fonts] (juce::Graphics& g, const juce::String&) {
            const char* names[] = {"Low", "Mid", "High"};
            for (int b = 0; b < 3; ++b)
                SkinPanelPainter::caption (g, {left + b * 76, multibandTop - 11, 76, 8}, names[b], fonts,
                                           SkinPalette::caption);
        };
        // A single layout serves two backgrounds. The keys MultiComp and MultiLim both read this
        // folder.
        finish (
            "Multiband", p,
            {{"compressorBackground", "Multiband Compressor"}, {"limiterBackground", "Multiband Limiter"}},
            bands);
    }
    {
        PageBuilder p;
        p.knob ("sliderGain", col (0), row1, "Drive");
        p.knob ("sliderFeedback", col (1), row1, "Feedback");
        p.knob ("sliderResonance", col (2), row1, "Resonance");
        // The three parameter knobs have no caption of their own. Each model's background paints
        // its own three captions beneath them.
        p.knob ("sliderParameter1", col (0), row2, {});
        p.knob ("sliderParameter2", col (1), row2, {});
        p.knob ("sliderParameter3", col (2), row2, {});
        // The meter strip has 13 frames side by side, each 41 × 10, for a 533 × 10 picture.
        add (SkinArt::draw (
            "FX/Distortion/vumeter.png", SkinArt::Kind::picture, 13, 41 * 13, 10, [] (juce::Graphics& g) {
                // Frame 0 lights every segment, frame 12 none.
                for (int frame = 0; frame < 13; ++frame)
                    for (int s = 0; s < 12; ++s)
                    {
                        // Worked example: frame 5 lights segments 0–6 (7 segments), and frame 12
                        // lights none. Segments 10 and 11 use a fixed colour in place of the
                        // accent colour.
                        const bool lit = s < 12 - frame;
                        const auto colour = s >= 10 ? juce::Colour (0xFFE0A040) : SkinPalette::accent;
                        g.setColour (lit ? colour : SkinPalette::track);
                        // Segments sit on a 3.25-pixel step. The last one, s = 11, spans
                        // 36.75–39.25 of its 41-pixel frame.
                        g.fillRect ((float) (frame * 41 + 1) + (float) s * 3.25f, 1.0f, 2.5f, 8.0f);
                    }
            }));
        // Only the compressor model names its meter: its background alone shows the meter's well.
        const R meterBounds{col (3) - 6, row1 + 9, 41, 10};
        // The 41 × 10 bounds match one frame of the strip, and the source resolves within the
        // Distortion folder.
        p.layout.place ("vumeterComp", {}, meterBounds, "vumeter.png");
        p.layout.place ("buttonCabOn", {}, {col (3) - 14, row2 + 7, switchWidth, switchHeight},
                        switchArt ("Cabinet"));

        // clang-format off
        const struct { const char* background; const char* title; const char* parameters[3]; } models[] = {
            { "backgroundWaveShaper",     "WaveShaper",  { "Hi-Pass", "Tone", "Shape" } },
            { "backgroundComplex",        "Complex",     { "HP", "Tone", "Complex" } },
            { "backgroundRingMod",        "Ring Mod",    { "Diode", "Tone", "Rate" } },
            { "backgroundBitCrusher",     "Bit Crusher", { "Depth", "Tone", "Rate" } },
            { "backgroundTubeDrive",      "Tube Drive",  { "Hi-Pass", "Tone", "Tube" } },
            { "backgroundHighGain",       "High Gain",   { "HP", "Tone", "Level" } },
            { "backgroundDiodeClipper",   "Clipper",     { "HP", "Tone", "Shape" } },
            { "backgroundTapeV1",         "Tape",        { "LP", "Hiss", "Emph." } },
            { "backgroundBrassification", "Brassify",    { "Amount", "Tone", "Shape" } },
            { "backgroundCompressor",     "Compressor",  { "Ratio", "Release", "Attack" } },
            { "backgroundLimiter",        "Limiter",     { "Lookahead", "SideTone", "Release" } },
        };
        // clang-format on
        std::vector<std::pair<juce::String, juce::String>> backgrounds;
        // Each model becomes one background, which makes eleven pictures and eleven overlay
        // placements on the one layout.
        for (const auto& m : models)
            backgrounds.emplace_back (m.background, m.title);
        // models is captured as a copy of the array, and meterBounds by value. For the compressor
        // background, the painter adds the meter's well 2 pixels larger than the meter, plus a
        // "Level" caption. Then it writes the matching model's three captions under the row-2 knob
        // spots in columns 0 to 2.
        const auto parameterCaptions = [&fonts, models, meterBounds] (juce::Graphics& g,
                                                                      const juce::String& background) {
            if (background == "backgroundCompressor")
            {
                SkinPanelPainter::well (g, meterBounds.expanded (2).toFloat(), 2.0f);
                SkinPanelPainter::caption (g, SkinPanelPainter::captionArea (meterBounds, Side::below),
                                           "Level", fonts, SkinPalette::caption);
            }
            for (const auto& m : models)
                if (background == m.background)
                    for (int i = 0; i < 3; ++i)
                        SkinPanelPainter::caption (
                            g,
                            SkinPanelPainter::captionArea ({col (i), row2, knobSize, knobSize}, Side::below),
                            m.parameters[i], fonts, SkinPalette::caption);
        };
        // The parameterCaptions painter receives each background's name, which selects its
        // captions.
        finish ("Distortion", p, backgrounds, parameterCaptions);
    }
}
