#pragma once

// A small VST3 host for tests, built only from the SDK's interfaces and its
// hosting helpers. It loads a module as a DAW does and drives it through the
// interfaces that DAWs use:
//
//   const auto& module = quelvane::testhost::builtModule();   // LoadedModule.h
//   quelvane::testhost::PluginInstance plugin { module };     // PluginInstance.h
//   plugin.setupProcessing (48000.0, 512);
//   plugin.setActive (true);
//   plugin.setProcessing (true);
//   plugin.process (input, output, changes);                  // ParameterChanges.h
//   const auto state = plugin.getState();                     // Streams.h
//   plugin.componentHandler().edits();                        // RecordingComponentHandler.h
//
// builtModule() exists in targets that define QUELVANE_BUILT_BUNDLE (every
// target made by quelvane_add_test). The library defines the IIDs of the GUI
// interfaces (IPlugView, IPlugFrame, IPlugViewContentScaleSupport and the
// Linux run-loop interfaces) besides those that the SDK's own files define,
// so tests must not define them again.

#include "harness/ComObject.h"
#include "harness/LoadedModule.h"
#include "harness/ParameterChanges.h"
#include "harness/PluginInstance.h"
#include "harness/RecordingComponentHandler.h"
#include "harness/Streams.h"
