#include "FactorySoundBank.h"

#include "fx/FxTypes.h"

namespace
{
constexpr const char* saw = "Analog/- Saw -.wav";
constexpr int sine = 2; // sub oscillator wave
} // namespace

std::vector<FactorySound> FactorySoundBank::plucksAndKeys()
{
    return {
        {"Bright Pluck", "Plucks", "Pluck", "Bright;Short", "House;Pop;Tropical",
         [] (SoundDesigner& d) {
             // Two saws and a quick filter envelope: a pluck that cuts through a mix.
             baseline (d);
             d.table (0, saw).set ("oscGainOsc0", -8.0f).set ("numVoicesOsc0", 3.0f);
             d.set ("detuneOsc0", 14.0f);
             d.filter (0, "Mogy - LP").set ("freqFilter0", 600.0f).set ("resFilter0", 3.0f);
             d.set ("envFilter0", 45.0f);
             envelope (d, "FilterEnv", 0.001f, 0.25f, 0.0f, 0.2f);
             envelope (d, "AmpEnv", 0.001f, 0.6f, 0.0f, 0.3f);
             delay (d, FxTypes::pingPong, 2, 35.0f, 22.0f, 5000.0f);
             d.set ("outGain", 0.0f);
         }},
        {"Sampled Pluck", "Plucks", "Pluck", "Sampled;Clean", "Pop;Folk",
         [] (SoundDesigner& d) {
             // The factory pluck sample played once, with a touch of brightness from velocity.
             baseline (d);
             d.set ("numVoicesOsc0", 0.0f);
             d.sample (0, "Keys/Pluck_C3.wav").set ("oscGainSamplerOsc0", 0.0f).set ("loopSamplerOsc0", 0.0f);
             d.filter (0, "LP 12").set ("freqFilter0", 2500.0f).set ("VelocityFilter0", 30.0f);
             envelope (d, "AmpEnv", 0.001f, 1.2f, 0.0f, 0.3f);
             d.set ("outGain", 0.0f);
             hall (d, 1.5f, 15.0f);
         }},
        {"Muted Pluck", "Plucks", "Pluck", "Muted;Soft", "Lo-Fi;Chill;Hip Hop",
         [] (SoundDesigner& d) {
             // A triangle behind a dark low-pass, short and round.
             baseline (d);
             d.table (0, "Analog/Triangle.wav").set ("oscGainOsc0", -5.0f);
             d.filter (0, "4-Pole").set ("freqFilter0", 700.0f).set ("envFilter0", 20.0f);
             envelope (d, "FilterEnv", 0.001f, 0.15f, 0.0f, 0.1f);
             envelope (d, "AmpEnv", 0.001f, 0.35f, 0.0f, 0.15f);
             d.set ("PitchDrift", 15.0f);
         }},
        {"Dotted Echo Pluck", "Plucks", "Pluck", "Echo;Rhythmic", "Trance;Progressive",
         [] (SoundDesigner& d) {
             // A square pluck whose dotted-eighth echoes play the off-beats for you.
             baseline (d);
             d.table (0, "Analog/Square.wav").set ("oscGainOsc0", -11.0f);
             d.filter (0, "2-Pole").set ("freqFilter0", 600.0f).set ("resFilter0", 2.0f);
             d.set ("envFilter0", 40.0f);
             envelope (d, "FilterEnv", 0.001f, 0.2f, 0.0f, 0.1f);
             envelope (d, "AmpEnv", 0.001f, 0.4f, 0.0f, 0.2f);
             delay (d, FxTypes::pingPong, 5, 55.0f, 35.0f, 4000.0f);
         }},
        {"Drawbar Organ", "Keys", "Keys", "Organ;Drawbar;Classic", "Rock;Gospel;Soul",
         [] (SoundDesigner& d) {
             // The full drawbar registration with a fast rotary-like vibrato; no decay, a click of
             // attack, organ style.
             baseline (d);
             d.table (0, "Organ/Drawbars.wav").set ("oscGainOsc0", -10.0f).set ("morphOsc0", 67.0f);
             envelope (d, "AmpEnv", 0.002f, 1.0f, 100.0f, 0.05f);
             d.set ("rateLFO0", 6.5f).set ("depthLFO0", 100.0f);
             d.route (0, "LFO 1", "Pitch Fine All", 0.02f);
             d.set ("outGain", -6.0f);
             hall (d, 1.5f, 12.0f);
         }},
        {"Electric Tines", "Keys", "Keys", "Electric Piano;Soft", "Soul;Chill;Jazz",
         [] (SoundDesigner& d) {
             // A sine whose bell-like overtone (a sine two octaves up) fades faster than the body.
             baseline (d);
             d.table (0, "Analog/Sine.wav").set ("oscGainOsc0", -7.0f);
             d.table (1, "Analog/Sine.wav").set ("numVoicesOsc1", 1.0f).set ("oscGainOsc1", -32.0f);
             d.set ("octaveOsc1", 2.0f);
             d.set ("ModEnv1Amount", 100.0f);
             envelope (d, "ModEnv1", 0.001f, 0.4f, 0.0f, 0.2f);
             d.route (0, "Mod Env 1", "Osc 2 Gain", 0.35f);
             envelope (d, "AmpEnv", 0.002f, 2.5f, 0.0f, 0.4f);
             d.set ("AmpEnvVelocity", 50.0f);
             d.set ("outGain", -3.0f);
             chorus (d, 30.0f, 0.8f);
             hall (d, 1.8f, 15.0f);
         }},
        {"Clav Funk", "Keys", "Keys", "Clav;Funky;Short", "Funk;Disco",
         [] (SoundDesigner& d) {
             // A narrow pulse through a band-pass that snaps with velocity.
             baseline (d);
             d.table (0, "Analog/Pulse 12.wav").set ("oscGainOsc0", -6.0f);
             d.filter (0, "2-Pole BP").set ("freqFilter0", 1100.0f).set ("resFilter0", 2.5f);
             d.set ("envFilter0", 25.0f).set ("VelocityFilter0", 25.0f);
             envelope (d, "FilterEnv", 0.001f, 0.12f, 20.0f, 0.05f);
             envelope (d, "AmpEnv", 0.001f, 0.4f, 25.0f, 0.06f);
         }},
        {"Crystal Bell", "Bells", "Bell", "Metallic;Bright", "Ambient;Pop",
         [] (SoundDesigner& d) {
             // A sine frequency-modulated by another at an inharmonic ratio: a struck glass bell.
             baseline (d);
             d.table (0, "Analog/Sine.wav").set ("oscGainOsc0", -8.0f);
             d.table (1, "Analog/Sine.wav").set ("numVoicesOsc1", 1.0f).set ("oscGainOsc1", -26.0f);
             d.set ("octaveOsc1", 1.0f).set ("semiOsc1", 7.0f).set ("fineOsc1", 70.0f);
             d.set ("FMsourceOsc0", 0.0f).set ("FMamountOsc0", 8.0f);
             d.filter (0, "LP 12").set ("freqFilter0", 6000.0f);
             d.set ("subTypeOsc0", (float) sine).set ("subOsc0", 15.0f);
             envelope (d, "AmpEnv", 0.001f, 3.0f, 0.0f, 1.5f);
             delay (d, FxTypes::pingPong, 3, 40.0f, 25.0f, 6000.0f);
             hall (d, 3.0f, 25.0f);
         }},
        {"Sampled Bells", "Bells", "Bell", "Sampled;Glassy", "Cinematic;Ambient",
         [] (SoundDesigner& d) {
             // The factory bell sample with its own decay and a long dual echo.
             baseline (d);
             d.set ("numVoicesOsc0", 0.0f);
             d.sample (0, "Bells/Bell_F#4.wav")
                 .set ("oscGainSamplerOsc0", 0.0f)
                 .set ("loopSamplerOsc0", 0.0f);
             envelope (d, "AmpEnv", 0.001f, 2.5f, 0.0f, 1.0f);
             delay (d, FxTypes::dualDelay, 4, 45.0f, 30.0f, 5000.0f);
             d.set ("outGain", 0.0f);
             hall (d, 4.0f, 25.0f);
         }},
    };
}
