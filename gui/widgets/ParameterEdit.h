#pragma once

#include "core/PluginParameter.h"

namespace juce
{
class UndoManager;
}

/** The edit procedure every parameter-bound widget follows, so that all of them leave the same
    undo history and the same host gestures:
      begin: a new undo transaction (with an undo manager), then the host's change gesture;
      set:   one recorded ModifyParamAction, or without an undo manager a direct set that still
             notifies the host;
      end:   the end of the gesture.
    A slider spreads these over a drag; buttons, tabs and combo boxes use apply() for one click.
    Message thread only. */
namespace ParameterEdit
{
void begin (PluginParameter& parameter, juce::UndoManager* undoManager);
/** Values outside 0..1 are clamped; a value that is not finite changes nothing. */
void set (PluginParameter& parameter, float normalisedValue, juce::UndoManager* undoManager);
void end (PluginParameter& parameter);
/** begin, set and end in one go. */
void apply (PluginParameter& parameter, float normalisedValue, juce::UndoManager* undoManager);
} // namespace ParameterEdit
