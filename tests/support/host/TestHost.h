#pragma once

// A small VST3 host for tests, built only from the SDK's interfaces and its
// hosting helpers. It loads a module as a DAW does and drives it through the
// interfaces that DAWs use:
//
//   const auto& module = quelvane::test::builtModule();       // LoadedModule.h
//   quelvane::test::PluginInstance plugin { module };         // PluginInstance.h
//   plugin.setupProcessing (48000.0, 512);
//   plugin.setActive (true);
//   plugin.setProcessing (true);
//   plugin.process (input, output, changes);                  // ParameterChanges.h
//   const auto state = plugin.getState();                     // Streams.h
//   plugin.componentHandler().edits();                        // RecordingComponentHandler.h
//
// Its view's side (the frame with the run loop, and a host context that
// offers that loop) is in HostFrame.h and HostContext.h; HostedPlugin.h has
// an instance set up and activated, fed audio in blocks with automation.
//
// builtModule() exists in everything that links quelvane_test_host, which
// defines QUELVANE_BUILT_BUNDLE. The library defines the IIDs of the GUI
// interfaces (IPlugView, IPlugFrame, IPlugViewContentScaleSupport and the
// Linux run-loop interfaces) besides those that the SDK's own files define,
// so tests must not define them again.

#include "host/ComObject.h"
#include "host/LoadedModule.h"
#include "host/ParameterChanges.h"
#include "host/PluginInstance.h"
#include "host/RecordingComponentHandler.h"
#include "host/Streams.h"
