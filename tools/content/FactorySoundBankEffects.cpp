#include "FactorySoundBank.h"

#include "fx/FxTypes.h"

namespace
{
constexpr const char* saw = "Analog/- Saw -.wav";
constexpr int sampleAndHoldLfo = 5;
} // namespace

std::vector<FactorySound> FactorySoundBank::effectsAndMore()
{
    return {
        {"Brass Stab", "Brass", "Brass", "Stab;Punchy;Analog", "Funk;Pop;Disco",
         [] (SoundDesigner& d) {
             // Saws with a brassy swell on the filter envelope and a short fall after the note.
             baseline (d);
             d.table (0, saw).set ("oscGainOsc0", -12.0f).set ("numVoicesOsc0", 3.0f);
             d.set ("detuneOsc0", 12.0f);
             d.filter (0, "Ober - LP").set ("freqFilter0", 500.0f).set ("resFilter0", 1.0f);
             d.set ("envFilter0", 40.0f).set ("VelocityFilter0", 20.0f);
             envelope (d, "FilterEnv", 0.04f, 0.3f, 40.0f, 0.15f);
             envelope (d, "AmpEnv", 0.02f, 0.5f, 70.0f, 0.12f);
             hall (d, 1.5f, 12.0f);
         }},
        {"Arp Sparkle", "Sequences", "Arp", "Sequence;Bright", "Trance;Synthwave",
         [] (SoundDesigner& d) {
             // A short pluck with the arpeggiator on, echoing in eighths: hold a chord.
             baseline (d);
             d.table (0, "Analog/Pulse 25.wav").set ("oscGainOsc0", -10.0f).set ("numVoicesOsc0", 2.0f);
             d.set ("detuneOsc0", 10.0f);
             d.filter (0, "LP 12").set ("freqFilter0", 1500.0f).set ("envFilter0", 30.0f);
             envelope (d, "FilterEnv", 0.001f, 0.15f, 0.0f, 0.1f);
             envelope (d, "AmpEnv", 0.001f, 0.25f, 0.0f, 0.12f);
             d.arpPattern ("Up Sixteenths.xml").set ("ArpOnOff", 1.0f);
             delay (d, FxTypes::pingPong, 1, 35.0f, 25.0f, 5000.0f);
             d.set ("outGain", 0.0f);
         }},
        {"Noise Riser", "FX", "FX", "Riser;Build-Up", "EDM;Trance",
         [] (SoundDesigner& d) {
             // Saws climbing an octave over four seconds while the filter opens: hold for the build.
             baseline (d);
             d.table (0, saw).set ("oscGainOsc0", -14.0f).set ("numVoicesOsc0", 7.0f);
             d.set ("detuneOsc0", 40.0f);
             d.set ("ModEnv1Amount", 100.0f);
             envelope (d, "ModEnv1", 4.0f, 1.0f, 100.0f, 0.5f);
             d.route (0, "Mod Env 1", "Pitch Coarse All", 0.2f);
             d.route (1, "Mod Env 1", "Filter 1 Freq", 0.4f);
             d.filter (0, "2-Pole HP").set ("freqFilter0", 200.0f).set ("resFilter0", 3.0f);
             envelope (d, "AmpEnv", 1.2f, 1.0f, 100.0f, 0.8f);
             delay (d, FxTypes::pingPong, 1, 50.0f, 30.0f, 8000.0f);
             d.set ("outGain", -1.0f);
             hall (d, 4.0f, 25.0f);
         }},
        {"Laser Zap", "FX", "FX", "Zap;Retro;Short", "Electro;Chiptune",
         [] (SoundDesigner& d) {
             // A square that falls two octaves to its note in a tenth of a second.
             baseline (d);
             d.table (0, "Analog/Square.wav").set ("oscGainOsc0", -12.0f);
             d.set ("ModEnv1Amount", 100.0f);
             envelope (d, "ModEnv1", 0.001f, 0.12f, 0.0f, 0.1f);
             d.route (0, "Mod Env 1", "Pitch Coarse All", 0.4f);
             envelope (d, "AmpEnv", 0.001f, 0.25f, 0.0f, 0.1f);
             delay (d, FxTypes::pingPong, 0, 40.0f, 25.0f, 6000.0f);
             d.set ("outGain", -2.0f);
         }},
        {"Comb Resonator", "FX", "FX", "Metallic;Texture", "Experimental;Industrial",
         [] (SoundDesigner& d) {
             // The noise-hit sample ringing through a comb filter tuned by the keyboard.
             baseline (d);
             d.set ("numVoicesOsc0", 0.0f);
             d.sample (0, "Hits/Noise Hit.wav")
                 .set ("oscGainSamplerOsc0", 0.0f)
                 .set ("loopSamplerOsc0", 0.0f);
             d.filter (0, "Comb").set ("freqFilter0", 440.0f).set ("resFilter0", 35.0f);
             d.set ("KeyTrackFilter0", 100.0f);
             envelope (d, "AmpEnv", 0.001f, 1.5f, 0.0f, 0.8f);
             d.set ("outGain", 0.0f);
         }},
        {"Random Bleeps", "FX", "FX", "Random;Glitch", "Experimental;IDM",
         [] (SoundDesigner& d) {
             // Sample-and-hold on the pitch of a bright sine: a computer thinking aloud.
             baseline (d);
             d.table (0, "Analog/Triangle.wav").set ("oscGainOsc0", -9.0f).set ("octaveOsc0", 1.0f);
             lfo (d, 0, sampleAndHoldLfo, 8.0f, 100.0f);
             d.route (0, "LFO 1", "Pitch Coarse All", 0.1f);
             envelope (d, "AmpEnv", 0.002f, 1.0f, 80.0f, 0.2f);
             delay (d, FxTypes::pingPong, 2, 45.0f, 30.0f, 6000.0f);
         }},
        {"Dispersed Drop", "FX", "FX", "Impact;Dark", "Dubstep;Cinematic",
         [] (SoundDesigner& d) {
             // A sine falling an octave and a half to its note through a chain of all-pass stages: a
             // deep, smeared impact.
             baseline (d);
             d.table (0, "Analog/Sine.wav").set ("oscGainOsc0", -5.0f);
             d.set ("subOsc0", 40.0f).set ("subTypeOsc0", 2.0f);
             d.set ("ModEnv1Amount", 100.0f);
             envelope (d, "ModEnv1", 0.001f, 0.8f, 0.0f, 0.4f);
             d.route (0, "Mod Env 1", "Pitch Coarse All", 0.25f);
             d.insert (0, FxTypes::disperser, 70.0f);
             d.effect (0, "Disperser_order", 60.0f).effect (0, "Disperser_freq", 30.0f);
             envelope (d, "AmpEnv", 0.001f, 1.5f, 0.0f, 0.6f);
             d.set ("outGain", -7.0f);
         }},
    };
}
