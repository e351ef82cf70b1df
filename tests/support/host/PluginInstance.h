#pragma once

#include "audio/AudioChannels.h"
#include "host/ParameterChanges.h"
#include "host/RecordingComponentHandler.h"
#include "host/Streams.h"

#include <public.sdk/source/vst/hosting/module.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <span>
#include <vector>

namespace quelvane::test
{
    /** One plug-in instance, set up the way a DAW sets it up:

        1. the factory gets the host context (by default
           defaultHostContext()) through IPluginFactory3::setHostContext;
        2. the audio component (the factory's first "Audio Module Class") is
           created and initialised with the host context;
        3. every bus flagged kDefaultActive is activated;
        4. the controller that IComponent::getControllerClassId names is
           created and initialised (or the component itself when it is its
           own controller);
        5. component and controller are connected through IConnectionPoint,
           both ways;
        6. a RecordingComponentHandler is set on the controller.

        The destructor undoes this in the order DAWs use: setProcessing
        (false) and setActive (false) if needed, disconnect, terminate the
        controller, terminate the component, release both.

        The calls below pass straight through and return the plug-in's result
        code; the raw interfaces are there for anything else. The instance
        keeps no state that calls from several threads could tear (its own
        lists serve process() alone), so it may be driven as a DAW drives a
        plug-in: process() on an audio thread, the rest on the UI thread,
        and controller calls from a second UI-side thread as well.
        Construction throws std::runtime_error when a step fails.
    */
    class PluginInstance
    {
    public:
        explicit PluginInstance (const VST3::Hosting::Module& module,
                                 Steinberg::IPtr<Steinberg::FUnknown> hostContext = {});
        ~PluginInstance();

        PluginInstance (const PluginInstance&) = delete;
        PluginInstance& operator= (const PluginInstance&) = delete;

        //==============================================================================
        Steinberg::Vst::IComponent& component() const noexcept { return *componentPtr; }
        Steinberg::Vst::IAudioProcessor& processor() const noexcept { return *processorPtr; }
        Steinberg::Vst::IEditController& controller() const noexcept { return *controllerPtr; }
        RecordingComponentHandler& componentHandler() const noexcept { return *handler; }

        /** The component's or the controller's `Interface`, or null when it
            has none.
        */
        template <typename Interface>
        Steinberg::IPtr<Interface> componentAs() const
        {
            return Steinberg::U::cast<Interface> (componentPtr);
        }

        template <typename Interface>
        Steinberg::IPtr<Interface> controllerAs() const
        {
            return Steinberg::U::cast<Interface> (controllerPtr);
        }

        //==============================================================================
        Steinberg::tresult setupProcessing (double sampleRate,
                                            Steinberg::int32 maxSamplesPerBlock,
                                            Steinberg::int32 symbolicSampleSize = Steinberg::Vst::kSample32,
                                            Steinberg::int32 processMode = Steinberg::Vst::kRealtime);
        Steinberg::tresult setActive (bool shouldBeActive);
        Steinberg::tresult setProcessing (bool shouldProcess);

        /** One block of 32-bit audio through IAudioProcessor::process, with one
            input bus and one output bus of the given channels (either may have
            none). `changes` become the block's input parameter changes and the
            plug-in's output changes go to a list of the instance's; both lists
            are the instance's own, cleared and refilled block after block, so
            that this call allocates nothing on the host's side while a block
            carries no more changes than they have room for. The process mode
            is that of the last accepted setupProcessing.
        */
        Steinberg::tresult process (std::span<float* const> inputs,
                                    std::span<float* const> outputs,
                                    Steinberg::int32 numFrames,
                                    std::span<const ParameterChange> changes = {});

        /** The same for whole channel vectors: the block is as long as the
            output's channels. The input is copied first, so it stays as it is.
        */
        Steinberg::tresult process (const AudioChannels& input,
                                    AudioChannels& output,
                                    std::span<const ParameterChange> changes = {});

        //==============================================================================
        /** IComponent::getState into memory; throws std::runtime_error unless
            the plug-in answers kResultOk.
        */
        Bytes getState() const;
        Steinberg::tresult setState (std::span<const std::uint8_t> state);

        /** IEditController::setComponentState, as a DAW does after restoring
            the component.
        */
        Steinberg::tresult setComponentState (std::span<const std::uint8_t> state);

        Steinberg::Vst::ParamValue getParamNormalized (Steinberg::Vst::ParamID id) const;
        Steinberg::tresult setParamNormalized (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);

    private:
        void activateDefaultBuses();
        void release() noexcept;

        Steinberg::IPtr<Steinberg::FUnknown> context;
        Steinberg::IPtr<Steinberg::Vst::IComponent> componentPtr;
        Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processorPtr;
        Steinberg::IPtr<Steinberg::Vst::IEditController> controllerPtr;
        Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection;
        Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> controllerConnection;
        Steinberg::IPtr<RecordingComponentHandler> handler;
        Steinberg::IPtr<ParameterChanges> inputChanges;
        Steinberg::IPtr<ParameterChanges> outputChanges;

        Steinberg::Vst::ProcessSetup setup { Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 1024, 44100.0 };
        bool active = false;
        bool processing = false;
        bool controllerIsSeparate = true;
        bool controllerInitialised = false;
    };
}
