/*
 * Builds the factory "Pads" bank: six sounds, each with a name, a category, a type, tag and genre
 * lists, and a lambda that configures a SoundDesigner. Every lambda calls baseline first and then
 * layers oscillator tables or samples, a filter, the amp envelope, and delay, chorus and hall
 * effects on top. Each call returns a fresh vector, and each recipe runs only when a SoundDesigner
 * is handed to it. A name that SoundDesigner cannot resolve is recorded as a problem rather than
 * silently skipped.
 */
#include "FactorySoundBank.h"

#include "fx/FxTypes.h"

namespace
{
// Path below the factory "Main Osc" folder, shared by the three saw-based sounds.
constexpr const char* saw = "Analog/- Saw -.wav";
// Shape value passed as lfo's second argument.
constexpr int sineLfo = 0;
constexpr int triangleLfo = 2;
} // namespace

// Each entry is the name, then three category and tag strings and a genre list, then the recipe
// lambda.
std::vector<FactorySound> FactorySoundBank::pads()
{
    return {
        {"Warm Strings", "Pads", "Pad", "Strings;Warm;Analog", "Cinematic;Pop;Soul",
         [] (SoundDesigner& d) {
             // Detuned saws with a slow bow, a gentle low-pass and a slow shimmer of pitch drift.
             baseline (d);
             // table returns the designer, so the oscillator's own parameters chain straight after
             // loading its wavetable.
             d.table (0, saw).set ("oscGainOsc0", -10.0f).set ("numVoicesOsc0", 6.0f);
             d.set ("detuneOsc0", 25.0f).set ("widthOsc0", 90.0f);
             d.filter (0, "Ober - LP").set ("freqFilter0", 2200.0f).set ("resFilter0", 0.8f);
             envelope (d, "AmpEnv", 0.45f, 2.0f, 90.0f, 1.2f);
             d.set ("PitchDrift", 20.0f);
             delay (d, FxTypes::pingPong, 3, 30.0f, 20.0f, 2500.0f);
             d.set ("outGain", 0.0f);
             chorus (d, 35.0f, 0.4f);
             hall (d, 3.0f, 25.0f);
         }},
        {"Glass Pad", "Pads", "Pad", "Airy;Evolving;Bright", "Ambient;Chill",
         [] (SoundDesigner& d) {
             // The harmonic stack opened and closed by a slow LFO, thinned by a high-pass.
             baseline (d);
             d.table (0, "3D Morph/Harmonic Stack.wav").set ("oscGainOsc0", -12.0f);
             d.set ("numVoicesOsc0", 4.0f).set ("detuneOsc0", 15.0f).set ("morphOsc0", 40.0f);
             // A quiet single-voice sine on oscillator 1; the line below raises it one octave.
             d.table (1, "Analog/Sine.wav").set ("numVoicesOsc1", 1.0f).set ("oscGainOsc1", -18.0f);
             d.set ("octaveOsc1", 1.0f);
             lfo (d, 0, sineLfo, 0.12f, 100.0f);
             // route records a problem unless both names exist in the modulation matrix; 0.35 is a
             // depth in the destination's normalised range.
             d.route (0, "LFO 1", "Osc 1 Morph", 0.35f);
             d.filter (0, "2-Pole HP").set ("freqFilter0", 180.0f).set ("resFilter0", 0.7f);
             envelope (d, "AmpEnv", 0.8f, 3.0f, 85.0f, 2.0f);
             delay (d, FxTypes::pingPong, 5, 45.0f, 28.0f, 6000.0f);
             d.set ("outGain", -2.0f);
             hall (d, 5.0f, 30.0f);
         }},
        {"Sampled Warmth", "Pads", "Pad", "Sampled;Soft;Warm", "Ambient;Lo-Fi",
         [] (SoundDesigner& d) {
             // The factory pad sample, looped, under a sine an octave down.
             baseline (d);
             // Zero voices on wavetable oscillator 0, so the sound is carried by sampler 0 and the
             // sine below.
             d.set ("numVoicesOsc0", 0.0f);
             d.sample (0, "Pads/Warm Pad_D#3.aif").set ("oscGainSamplerOsc0", -6.0f);
             d.set ("loopSamplerOsc0", 1.0f).set ("xFadeSamplerOsc0", 30.0f);
             // Must follow d.sample, because sample() itself sets this parameter to 1 for struck
             // samples.
             d.set ("retrigSamplerOsc0", 0.0f); // each voice enters the loop somewhere else
             d.table (1, "Analog/Sine.wav").set ("numVoicesOsc1", 1.0f).set ("oscGainOsc1", -20.0f);
             d.set ("octaveOsc1", -1.0f);
             d.filter (0, "LP 12").set ("freqFilter0", 3000.0f).set ("resFilter0", 0.5f);
             envelope (d, "AmpEnv", 0.6f, 2.0f, 90.0f, 1.5f);
             d.set ("outGain", -6.0f);
             hall (d, 3.5f, 25.0f);
         }},
        {"Dark Drone", "Pads", "Pad", "Dark;Evolving;Drone", "Cinematic;Ambient;Experimental",
         [] (SoundDesigner& d) {
             // Low saws through a resonant band-pass that wanders on a slow LFO; long release.
             baseline (d);
             d.table (0, saw).set ("oscGainOsc0", -7.0f).set ("octaveOsc0", -1.0f);
             d.set ("numVoicesOsc0", 5.0f).set ("detuneOsc0", 20.0f);
             // filter looks the name up in the processor's filter type list; resonance 4 gives the
             // narrow band that the LFO below moves.
             d.filter (0, "Ober - BP").set ("freqFilter0", 500.0f).set ("resFilter0", 4.0f);
             lfo (d, 0, triangleLfo, 0.08f, 100.0f);
             d.route (0, "LFO 1", "Filter 1 Freq", 0.2f);
             envelope (d, "AmpEnv", 1.5f, 4.0f, 100.0f, 3.0f);
             delay (d, FxTypes::dualDelay, 4, 50.0f, 25.0f, 1500.0f);
             d.set ("outGain", 0.0f);
             hall (d, 8.0f, 30.0f);
         }},
        {"Pulse Choir", "Pads", "Pad", "Choir;Moving;Vintage", "Synthwave;Pop",
         [] (SoundDesigner& d) {
             // A pulse whose width breathes, through a vowel filter: a synthetic choir.
             baseline (d);
             d.table (0, "3D Morph/Pulse Width.wav").set ("oscGainOsc0", -12.0f);
             d.set ("numVoicesOsc0", 4.0f).set ("detuneOsc0", 18.0f);
             lfo (d, 0, sineLfo, 0.4f, 100.0f);
             d.route (0, "LFO 1", "Osc 1 Morph", 0.3f);
             d.filter (0, "Vowel 1").set ("freqFilter0", 900.0f).set ("resFilter0", 1.5f);
             envelope (d, "AmpEnv", 0.5f, 2.0f, 90.0f, 1.0f);
             delay (d, FxTypes::pingPong, 3, 35.0f, 22.0f, 3000.0f);
             d.set ("outGain", -6.0f);
             hall (d, 4.0f, 25.0f);
         }},
        {"Slow Sweep", "Pads", "Pad", "Sweep;Analog;Warm", "Synthwave;House",
         [] (SoundDesigner& d) {
             // Saw and square held long while the filter envelope opens over four seconds.
             baseline (d);
             d.table (0, saw).set ("oscGainOsc0", -13.0f).set ("numVoicesOsc0", 3.0f);
             d.set ("detuneOsc0", 15.0f);
             d.table (1, "Analog/Square.wav").set ("numVoicesOsc1", 1.0f).set ("oscGainOsc1", -16.0f);
             d.set ("octaveOsc1", -1.0f);
             d.filter (0, "Mogy - LP").set ("freqFilter0", 250.0f).set ("resFilter0", 5.0f);
             // Amount by which the filter envelope moves the 250 Hz cutoff; without it, FilterEnv
             // would have no effect on this filter.
             d.set ("envFilter0", 40.0f);
             // The 4.0 first argument is the four-second opening described above.
             envelope (d, "FilterEnv", 4.0f, 3.0f, 70.0f, 2.0f);
             envelope (d, "AmpEnv", 0.3f, 2.0f, 90.0f, 1.5f);
             d.set ("outGain", -3.0f);
             chorus (d, 30.0f, 0.3f);
             hall (d, 3.0f, 20.0f);
         }},
    };
}
