#pragma once

/** The MIDI learn tests' child process, standing for another process of the plug-in (see
    RyxMidiLearnTest): -1 when the arguments are not its own, else its exit status. The engine
    runner's child hook (SafePropertiesFileTest) hands it its arguments. */
int ryxMidiLearnerChildMain (int argc, char** argv);
