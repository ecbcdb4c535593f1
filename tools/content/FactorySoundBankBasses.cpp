#include "FactorySoundBank.h"

#include "fx/FxTypes.h"

namespace
{
constexpr const char* saw = "Analog/- Saw -.wav";
constexpr int sine = 2; // sub oscillator wave

/** One voice, no glide unless a sound asks: basses play one note at a time. */
void monoBass (SoundDesigner& d, float glideMs)
{
    d.set ("mono", 1.0f).set ("legato", 1.0f).set ("portamento", glideMs);
}
} // namespace

std::vector<FactorySound> FactorySoundBank::basses()
{
    return {
        {"Round Sub", "Basses", "Bass", "Sub;Clean", "Hip Hop;Trap;R&B",
         [] (SoundDesigner& d) {
             // A sine with a soft triangle an octave up, barely filtered: a sub that sits under a kick.
             baseline (d);
             monoBass (d, 0.0f);
             d.table (0, "Analog/Sine.wav").set ("oscGainOsc0", -4.0f).set ("octaveOsc0", -1.0f);
             d.table (1, "Analog/Triangle.wav").set ("numVoicesOsc1", 1.0f).set ("oscGainOsc1", -18.0f);
             d.filter (0, "LP 12").set ("freqFilter0", 900.0f).set ("resFilter0", 0.7f);
             envelope (d, "AmpEnv", 0.002f, 0.8f, 85.0f, 0.12f);
         }},
        {"Acid Squelch", "Basses", "Bass", "Acid;Mono;Resonant", "Techno;House;Acid",
         [] (SoundDesigner& d) {
             // A saw through a resonant ladder whose short envelope gives the squelch; accents
             // come from velocity on the cutoff, slides from the glide between held notes.
             baseline (d);
             monoBass (d, 60.0f);
             d.table (0, saw).set ("oscGainOsc0", -8.0f).set ("octaveOsc0", -1.0f);
             d.filter (0, "Mogy - LP").set ("freqFilter0", 260.0f).set ("resFilter0", 14.0f);
             d.set ("envFilter0", 45.0f).set ("VelocityFilter0", 30.0f).set ("driveFilter0", 20.0f);
             envelope (d, "FilterEnv", 0.001f, 0.22f, 0.0f, 0.1f);
             envelope (d, "AmpEnv", 0.001f, 0.5f, 80.0f, 0.06f);
             d.set ("outGain", 0.0f);
         }},
        {"Reese Drift", "Basses", "Bass", "Reese;Dark;Wide", "Drum & Bass;Dubstep",
         [] (SoundDesigner& d) {
             // Two saws beating against each other, a slow LFO breathing through the low-pass.
             baseline (d);
             monoBass (d, 30.0f);
             d.table (0, saw).set ("oscGainOsc0", -10.0f).set ("octaveOsc0", -1.0f);
             d.set ("numVoicesOsc0", 3.0f).set ("detuneOsc0", 18.0f).set ("widthOsc0", 60.0f);
             d.table (1, saw).set ("numVoicesOsc1", 1.0f).set ("oscGainOsc1", -12.0f);
             d.set ("octaveOsc1", -1.0f).set ("fineOsc1", 14.0f);
             d.set ("subTypeOsc0", (float) sine).set ("subOsc0", 40.0f);
             d.filter (0, "Ober - LP").set ("freqFilter0", 420.0f).set ("resFilter0", 2.0f);
             lfo (d, 0, 0, 0.25f, 100.0f);
             d.route (0, "LFO 1", "Filter 1 Freq", 0.12f);
             envelope (d, "AmpEnv", 0.004f, 1.0f, 90.0f, 0.2f);
         }},
        {"Punch Pluck Bass", "Basses", "Bass", "Pluck;Punchy", "House;Pop;Disco",
         [] (SoundDesigner& d) {
             // A square with a sine sub, the filter snapping shut after the attack.
             baseline (d);
             d.set ("poly", 4.0f);
             d.table (0, "Analog/Square.wav").set ("oscGainOsc0", -9.0f).set ("octaveOsc0", -1.0f);
             d.set ("subTypeOsc0", (float) sine).set ("subOsc0", 55.0f);
             d.filter (0, "4-Pole").set ("freqFilter0", 180.0f).set ("resFilter0", 3.0f);
             d.set ("envFilter0", 40.0f);
             envelope (d, "FilterEnv", 0.001f, 0.18f, 10.0f, 0.1f);
             envelope (d, "AmpEnv", 0.001f, 0.45f, 30.0f, 0.08f);
             d.set ("AmpEnvVelocity", 40.0f);
         }},
        {"Sampled Sub Boom", "Basses", "Bass", "Sub;Sampled;808", "Trap;Hip Hop",
         [] (SoundDesigner& d) {
             // The factory sub sample with a long tail and a little saw grit on top.
             baseline (d);
             monoBass (d, 40.0f);
             d.set ("numVoicesOsc0", 0.0f);
             d.sample (0, "Bass/Sub Bass_A1.wav").set ("oscGainSamplerOsc0", -3.0f);
             d.set ("loopSamplerOsc0", 0.0f);
             d.table (1, saw).set ("numVoicesOsc1", 1.0f).set ("oscGainOsc1", -26.0f);
             d.filter (0, "LP + Drive").set ("freqFilter0", 700.0f).set ("driveFilter0", 35.0f);
             envelope (d, "AmpEnv", 0.001f, 1.4f, 0.0f, 0.25f);
             d.set ("outGain", 0.0f);
         }},
        {"Grit Growl", "Basses", "Bass", "Growl;Dirty;Moving", "Dubstep;Drum & Bass",
         [] (SoundDesigner& d) {
             // A morphing saw-to-square table swept by an LFO through a distorting low-pass.
             baseline (d);
             monoBass (d, 20.0f);
             d.table (0, "3D Morph/Saw To Square.wav").set ("oscGainOsc0", -10.0f).set ("octaveOsc0", -1.0f);
             d.set ("numVoicesOsc0", 2.0f).set ("detuneOsc0", 10.0f);
             d.set ("subTypeOsc0", (float) sine).set ("subOsc0", 45.0f);
             d.filter (0, "LP + Distortion").set ("freqFilter0", 600.0f).set ("resFilter0", 5.0f);
             d.set ("driveFilter0", 45.0f);
             lfo (d, 0, 2, 3.0f, 100.0f);
             d.route (0, "LFO 1", "Osc 1 Morph", 0.5f);
             d.route (1, "LFO 1", "Filter 1 Freq", 0.15f);
             envelope (d, "AmpEnv", 0.003f, 1.0f, 90.0f, 0.1f);
         }},
    };
}
