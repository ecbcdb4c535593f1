/*
 * Draws one grid note from its owner's geometry and opacities, and writes length changes back to
 * the owner's note store. Painting picks one of three cases by how many steps lie at or past the
 * sequence length: all inactive, all active, or an active bar with an inactive tail. It then
 * writes the overflow count over the last cell inside the shown bar. The length handle is a child
 * resizer kept at the right edge.
 */
#include "gui/arp/NoteComponent.h"

#include "gui/arp/NoteMatrixComponent.h"

#include <cmath>

NoteComponent::NoteComponent (NoteMatrixComponent& grid, int s, int p, int o, int l)
    : owner (&grid), step (s), octave (o), pitch (p), length (l), resizer (this)
{
    resizer.setRepaintsOnMouseActivity (true);
    resizer.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    addAndMakeVisible (resizer);
}

NoteComponent::~NoteComponent() = default;

void NoteComponent::setLength (int newLength)
{
    auto& store = owner->noteStore;
    for (const auto& entry : store.noteEntries)
        if (arpNoteEntryMatches (entry, step, pitch, octave))
        {
            // Only a cell that still has an entry is written; the loop stops at the first match.
            addArpNoteEntry (store, step, pitch, octave, newLength);
            return;
        }
}

void NoteComponent::resized()
{
    // The handle is handleWidth wide, but never wider than the note itself.
    const int h = juce::jmin (handleWidth, getWidth());
    resizer.setBounds (getWidth() - h, 0, h, getHeight());
}

void NoteComponent::paint (juce::Graphics& g)
{
    const auto& grid = *owner;
    const int W = getWidth(), H = getHeight(), P = grid.padding, B = grid.borderThickness;
    const int b = juce::jmax (0, B), ih = juce::jmax (0, H - 2 * P), bandH = juce::jmax (0, ih - 2 * B);
    const auto colour = findColour (NoteMatrixComponent::noteColourId, true);
    const auto fill = [&] (float alpha, int x, int y, int w, int h) {
        g.setColour (colour.withAlpha (alpha));
        g.fillRect (x, y, w, h);
    };

    // The whole note lies at or past the sequence length, so it gets a plain one-pixel outline at
    // the inactive opacity.
    if (inactiveSteps == length)
    {
        const juce::Rectangle<int> r (P, P, juce::jmax (0, W - 2 * P), ih);
        fill (grid.inactiveTransparency, r.getX(), r.getY(), r.getWidth(), r.getHeight());
        g.setColour (colour.withAlpha (grid.inactiveBorderTransparency));
        g.drawRect (r.toFloat(), 1.0f);
    }
    else if (inactiveSteps == 0)
    {
        const int aw = juce::jmax (0, W - 2 * P);
        fill (grid.noteTransparency, P, P, aw, ih);
        const float a = grid.borderTransparency;
        // The border is four filled strips of thickness B inside the padded area. The left and
        // right strips fit between the top and bottom strips, so the corners are not filled twice.
        fill (a, P, P + B, b, bandH);
        fill (a, P, P, aw, b);
        fill (a, P, P + ih - B, aw, b);
        fill (a, P + aw - B, P + B, b, bandH);
    }
    else
    {
        // The inactive part is measured from the right edge; together the two read as one bar.
        const int iw =
            juce::jmin (W, (int) std::ceil (grid.scale *
                                            (float) (grid.stepPitch() * inactiveSteps - grid.horizontalGap)));
        // Example: scale 1, step pitch 42, gap 1 and 2 inactive steps give iw 83. On a 167-pixel
        // note, ix is 84. The active part has no right border and the inactive part has no left
        // border.
        const int ix = W - iw, iwp = juce::jmax (0, iw - P), aw = juce::jmax (0, ix - P);
        fill (grid.inactiveTransparency, ix, P, iwp, ih);
        fill (grid.noteTransparency, P, P, aw, ih);
        const float a = grid.borderTransparency;
        fill (a, P, P + B, b, bandH);
        fill (a, P, P, aw, b);
        fill (a, P, P + ih - B, aw, b);
        const float ia = grid.inactiveBorderTransparency;
        fill (ia, ix, P, iwp, b);
        fill (ia, ix, P + ih - B, iwp, b);
        fill (ia, ix + iwp - B, P + B, b, bandH);
    }

    if (overflowSteps > 0)
    {
        const float cell = grid.scale * (float) grid.stepPitch();
        // The label sits over cell length - overflowSteps - 1, the last cell inside the shown bar.
        // Length 6 with 2 overflowing labels cell 3, x 126 to 167 at pitch 42 and width 41.
        const float left = cell * (float) (length - overflowSteps - 1);
        const int x0 = (int) std::floor (left);
        const int x1 = (int) std::ceil (left + grid.scale * (float) grid.noteWidth);
        const int y1 = (int) std::ceil (grid.scale * (float) grid.noteHeight);
        g.setColour (juce::Colours::white);
        // The text is right-justified within that cell and clipped to it.
        g.drawText ("+" + juce::String (overflowSteps), x0, 0, x1 - x0, y1, juce::Justification::centredRight,
                    true);
    }
}
