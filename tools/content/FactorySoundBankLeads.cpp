#include "FactorySoundBank.h"

#include "fx/FxTypes.h"

namespace
{
constexpr const char* saw = "Analog/- Saw -.wav";
constexpr int sine = 2; // sub oscillator wave
constexpr int triangleLfo = 2;
} // namespace

std::vector<FactorySound> FactorySoundBank::leads()
{
    return {
        {"A Beautiful Dread Lead", "Leads", "Lead", "Poly;Warm", "Pop;Synthwave;Cinematic",
         [] (SoundDesigner& d) {
             // A warm poly lead: five detuned saws over a square an octave down and a sine sub,
             // through a ladder low-pass opened by its envelope, with a slow delayed vibrato.
             baseline (d);
             d.table (0, saw).table (1, "Analog/Square.wav");
             d.set ("oscGainOsc0", -9.0f).set ("numVoicesOsc0", 5.0f).set ("detuneOsc0", 22.0f);
             d.set ("widthOsc0", 70.0f).set ("subTypeOsc0", (float) sine).set ("subOsc0", 25.0f);
             d.set ("filterOsc0", 0.0f); // all into filter 1
             d.set ("oscGainOsc1", -15.0f).set ("numVoicesOsc1", 1.0f).set ("octaveOsc1", -1.0f);
             d.set ("filterOsc1", 0.0f);
             d.filter (0, "Mogy - LP").set ("freqFilter0", 700.0f).set ("resFilter0", 6.0f);
             d.set ("envFilter0", 28.0f).set ("driveFilter0", 8.0f);
             envelope (d, "FilterEnv", 0.004f, 0.7f, 35.0f, 0.4f);
             envelope (d, "AmpEnv", 0.006f, 1.8f, 75.0f, 0.35f);
             d.set ("AmpEnvVelocity", 30.0f);
             d.set ("rateLFO0", 5.2f).set ("delayLFO0", 0.35f).set ("depthLFO0", 100.0f);
             d.route (0, "LFO 1", "Pitch Fine All", 0.06f);
             d.set ("outGain", -3.0f);
         }},
        {"Sync Scream", "Leads", "Lead", "Sync;Bright;Mono", "EDM;Electro;Rock",
         [] (SoundDesigner& d) {
             // A hard-synced saw whose sync sweeps down after each attack, a square an octave under.
             baseline (d);
             d.set ("mono", 1.0f).set ("legato", 1.0f).set ("portamento", 40.0f);
             d.table (0, saw).set ("oscGainOsc0", -10.0f).set ("syncOsc0", 30.0f);
             d.table (1, "Analog/Square.wav").set ("numVoicesOsc1", 1.0f).set ("oscGainOsc1", -18.0f);
             d.set ("octaveOsc1", -1.0f);
             d.set ("ModEnv1Amount", 100.0f);
             envelope (d, "ModEnv1", 0.001f, 0.6f, 20.0f, 0.3f);
             d.route (0, "Mod Env 1", "Osc 1 Sync", 0.5f);
             d.filter (0, "2-Pole").set ("freqFilter0", 5000.0f).set ("resFilter0", 1.0f);
             envelope (d, "AmpEnv", 0.002f, 1.0f, 85.0f, 0.2f);
             d.set ("rateLFO0", 5.8f).set ("delayLFO0", 0.5f).set ("depthLFO0", 100.0f);
             d.route (1, "LFO 1", "Pitch Fine All", 0.05f);
             delay (d, FxTypes::delay, 2, 30.0f, 18.0f, 5000.0f);
             d.set ("outGain", 0.0f);
         }},
        {"Square Whistle", "Leads", "Lead", "Mono;Retro;Glide", "Chiptune;Pop;Synthwave",
         [] (SoundDesigner& d) {
             // A thin pulse that glides between notes, with a late vibrato like a whistler's.
             baseline (d);
             d.set ("mono", 1.0f).set ("slide", 1.0f).set ("portamento", 90.0f);
             d.table (0, "Analog/Pulse 25.wav").set ("oscGainOsc0", -12.0f).set ("octaveOsc0", 1.0f);
             d.filter (0, "LP 12").set ("freqFilter0", 3500.0f).set ("resFilter0", 0.7f);
             envelope (d, "AmpEnv", 0.01f, 1.0f, 90.0f, 0.15f);
             d.set ("rateLFO0", 6.0f).set ("delayLFO0", 0.4f).set ("depthLFO0", 100.0f);
             d.route (0, "LFO 1", "Pitch Fine All", 0.08f);
             delay (d, FxTypes::pingPong, 3, 35.0f, 22.0f, 3000.0f);
             d.set ("outGain", 0.0f);
         }},
        {"Supersaw Anthem", "Leads", "Lead", "Supersaw;Wide;Big", "Trance;EDM;Progressive",
         [] (SoundDesigner& d) {
             // Nine saws spread wide on each of two oscillators an octave apart, a bright low-pass
             // and a ping-pong echo: the festival lead.
             baseline (d);
             d.table (0, saw).set ("oscGainOsc0", -15.0f).set ("numVoicesOsc0", 9.0f);
             d.set ("detuneOsc0", 35.0f).set ("widthOsc0", 100.0f);
             d.table (1, saw).set ("numVoicesOsc1", 7.0f).set ("oscGainOsc1", -20.0f);
             d.set ("detuneOsc1", 28.0f).set ("octaveOsc1", 1.0f);
             d.filter (0, "2-Pole").set ("freqFilter0", 3200.0f).set ("resFilter0", 1.0f);
             d.set ("envFilter0", 15.0f);
             envelope (d, "FilterEnv", 0.005f, 0.8f, 40.0f, 0.4f);
             envelope (d, "AmpEnv", 0.004f, 1.5f, 85.0f, 0.35f);
             delay (d, FxTypes::pingPong, 2, 40.0f, 25.0f, 4500.0f);
             d.set ("outGain", -3.0f);
             hall (d, 2.5f, 18.0f);
         }},
        {"Soft Sine Lead", "Leads", "Lead", "Soft;Mono;Glide", "Pop;Chill;R&B",
         [] (SoundDesigner& d) {
             // A sine with a quiet triangle an octave up, gliding, velocity on the level.
             baseline (d);
             d.set ("mono", 1.0f).set ("legato", 1.0f).set ("portamento", 70.0f);
             d.table (0, "Analog/Sine.wav").set ("oscGainOsc0", -6.0f);
             d.table (1, "Analog/Triangle.wav").set ("numVoicesOsc1", 1.0f).set ("oscGainOsc1", -20.0f);
             d.set ("octaveOsc1", 1.0f);
             envelope (d, "AmpEnv", 0.02f, 1.0f, 90.0f, 0.3f);
             d.set ("AmpEnvVelocity", 40.0f);
             d.set ("rateLFO0", 4.8f).set ("delayLFO0", 0.6f).set ("depthLFO0", 100.0f);
             d.route (0, "LFO 1", "Pitch Fine All", 0.05f);
             delay (d, FxTypes::delay, 3, 30.0f, 20.0f, 2500.0f);
             hall (d, 2.0f, 15.0f);
         }},
        {"Formant Talker", "Leads", "Lead", "Vocal;Moving", "Electro;Funk",
         [] (SoundDesigner& d) {
             // The formant table swept by a triangle LFO and a vowel filter: a lead that talks.
             baseline (d);
             d.table (0, "3D Morph/Formant Sweep.wav").set ("oscGainOsc0", -8.0f);
             d.set ("numVoicesOsc0", 2.0f).set ("detuneOsc0", 12.0f);
             lfo (d, 0, triangleLfo, 1.5f, 100.0f);
             d.route (0, "LFO 1", "Osc 1 Morph", 0.45f);
             d.filter (0, "Vowel 2").set ("freqFilter0", 1200.0f).set ("resFilter0", 2.0f);
             d.set ("filterOsc0", 0.0f);
             envelope (d, "AmpEnv", 0.01f, 1.0f, 85.0f, 0.25f);
             d.set ("outGain", -8.0f);
         }},
    };
}
