/*
 * Hosts one plug-in instance from a loaded module in the way a DAW does. The constructor creates
 * and initializes the audio component, switches on its default buses, obtains the edit controller
 * or creates and connects a separate one, and then installs the recording handler. Callers then
 * drive setupProcessing, setActive, setProcessing and process. Flags record which of these calls
 * succeeded, so release() undoes only those, in reverse order. process() builds one input bus and
 * one output bus and refills two reused change lists for every block.
 */
#include "host/PluginInstance.h"
#include "host/ComObject.h"
#include "host/LoadedModule.h"

#include <pluginterfaces/base/funknownimpl.h>

#include <stdexcept>
#include <string>

namespace quelvane::test
{
    using namespace Steinberg;

    namespace
    {
        void require (bool condition, const std::string& step)
        {
            if (! condition)
                throw std::runtime_error ("setting up the plug-in instance failed: " + step);
        }
    }

    // With no context given, the process-wide default from defaultHostContext is used.
    PluginInstance::PluginInstance (const VST3::Hosting::Module& module, IPtr<FUnknown> hostContext)
        : context (hostContext != nullptr ? std::move (hostContext) : IPtr<FUnknown> (&defaultHostContext())),
          handler (makeComObject<RecordingComponentHandler>()),
          inputChanges (makeComObject<ParameterChanges>()),
          outputChanges (makeComObject<ParameterChanges>())
    {
        const auto& factory = module.getFactory();
        // Set before createInstance, so the classes made below are created under this context.
        factory.setHostContext (context.get());

        componentPtr = factory.createInstance<Vst::IComponent> (findClass (factory, kVstAudioEffectClass).ID());
        require (componentPtr != nullptr, "creating the audio component");

        processorPtr = U::cast<Vst::IAudioProcessor> (componentPtr);
        require (processorPtr != nullptr, "the component has no IAudioProcessor");

        // After a failed initialize nothing is terminated: the pointers are dropped and the
        // constructor throws without calling release().
        if (componentPtr->initialize (context.get()) != kResultOk)
        {
            componentPtr = nullptr;
            processorPtr = nullptr;
            require (false, "IComponent::initialize");
        }

        // From here on the destructor's order of release must run if a step
        // fails, so the remaining steps report failure only after cleaning up.
        try
        {
            activateDefaultBuses();

            // A single-object plug-in implements the controller on its component; only when it
            // does not is a separate controller created, from the class ID that the component
            // reports.
            controllerPtr = U::cast<Vst::IEditController> (componentPtr);
            controllerIsSeparate = (controllerPtr == nullptr);

            if (controllerIsSeparate)
            {
                TUID controllerId {};
                require (componentPtr->getControllerClassId (controllerId) == kResultOk, "getControllerClassId");

                controllerPtr = factory.createInstance<Vst::IEditController> (VST3::UID::fromTUID (controllerId));
                require (controllerPtr != nullptr, "creating the edit controller");
                require (controllerPtr->initialize (context.get()) == kResultOk, "IEditController::initialize");
                // Set only after a successful initialize, so release() terminates only a
                // controller that was initialized.
                controllerInitialised = true;

                componentConnection = U::cast<Vst::IConnectionPoint> (componentPtr);
                controllerConnection = U::cast<Vst::IConnectionPoint> (controllerPtr);

                // The two are connected both ways, and only when both sides offer
                // IConnectionPoint.
                if (componentConnection != nullptr && controllerConnection != nullptr)
                {
                    componentConnection->connect (controllerConnection.get());
                    controllerConnection->connect (componentConnection.get());
                }
            }

            controllerPtr->setComponentHandler (handler.get());
        }
        catch (...)
        {
            release();
            throw;
        }
    }

    // VST3 buses start inactive; DAWs switch on those that ask for it, and a
    // plug-in may ignore the buffers of a bus that is off.
    void PluginInstance::activateDefaultBuses()
    {
        // Covers audio and event buses in both directions; a bus lacking kDefaultActive, or whose
        // info cannot be read, stays off.
        for (const auto type : { Vst::kAudio, Vst::kEvent })
        {
            for (const auto direction : { Vst::kInput, Vst::kOutput })
            {
                for (int32 index = 0; index < componentPtr->getBusCount (type, direction); ++index)
                {
                    Vst::BusInfo info {};

                    if (componentPtr->getBusInfo (type, direction, index, info) == kResultOk && (info.flags & Vst::BusInfo::kDefaultActive) != 0)
                        componentPtr->activateBus (type, direction, index, true);
                }
            }
        }
    }

    PluginInstance::~PluginInstance()
    {
        release();
    }

    void PluginInstance::release() noexcept
    {
        // Steps run in reverse order of setup, each only if its earlier call succeeded, so this
        // also unwinds an instance whose constructor failed partway.
        if (processing)
            setProcessing (false);

        if (active)
            setActive (false);

        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            componentConnection->disconnect (controllerConnection.get());
            controllerConnection->disconnect (componentConnection.get());
        }

        componentConnection = nullptr;
        controllerConnection = nullptr;

        if (controllerPtr != nullptr)
        {
            // The handler is detached before terminate, undoing the constructor's last step first.
            controllerPtr->setComponentHandler (nullptr);

            if (controllerInitialised)
                controllerPtr->terminate();
        }

        controllerPtr = nullptr;
        controllerInitialised = false;

        if (componentPtr != nullptr)
            componentPtr->terminate();

        processorPtr = nullptr;
        componentPtr = nullptr;
    }

    //==============================================================================
    tresult PluginInstance::setupProcessing (double sampleRate, int32 maxSamplesPerBlock,
                                             int32 symbolicSampleSize, int32 processMode)
    {
        // Stored only when the plug-in accepts it; process() takes its processMode from the stored
        // setup.
        Vst::ProcessSetup proposed { processMode, symbolicSampleSize, maxSamplesPerBlock, sampleRate };
        const auto result = processorPtr->setupProcessing (proposed);

        if (result == kResultOk)
            setup = proposed;

        return result;
    }

    tresult PluginInstance::setActive (bool shouldBeActive)
    {
        const auto result = componentPtr->setActive (shouldBeActive);

        // The flag follows the plug-in's answer, so release() deactivates only an instance that
        // actually became active.
        if (result == kResultOk)
            active = shouldBeActive;

        return result;
    }

    tresult PluginInstance::setProcessing (bool shouldProcess)
    {
        const auto result = processorPtr->setProcessing (shouldProcess);

        if (result == kResultOk)
            processing = shouldProcess;

        return result;
    }

    tresult PluginInstance::process (std::span<float* const> inputs,
                                     std::span<float* const> outputs,
                                     int32 numFrames,
                                     std::span<const ParameterChange> changes)
    {
        Vst::AudioBusBuffers inputBus;
        inputBus.numChannels = static_cast<int32> (inputs.size());
        // The plug-in receives the caller's own channel buffers, cast to the non-const type that
        // VST3 expects.
        inputBus.channelBuffers32 = const_cast<float**> (inputs.data());

        Vst::AudioBusBuffers outputBus;
        outputBus.numChannels = static_cast<int32> (outputs.size());
        outputBus.channelBuffers32 = const_cast<float**> (outputs.data());

        // Both lists are cleared and refilled for each block, reusing their reserved room; several
        // points for one ID land in one queue in the order given.
        inputChanges->clear();
        outputChanges->clear();

        for (const auto& change : changes)
            inputChanges->add (change);

        Vst::ProcessData data;
        data.processMode = setup.processMode;
        // 32-bit samples and one bus in each direction, matching the channelBuffers32 fields
        // filled above.
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = numFrames;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
        data.inputParameterChanges = inputChanges.get();
        data.outputParameterChanges = outputChanges.get();

        return processorPtr->process (data);
    }

    tresult PluginInstance::process (const AudioChannels& input,
                                     AudioChannels& output,
                                     std::span<const ParameterChange> changes)
    {
        // The input is copied because the bus holds non-const float pointers; anything the plug-in
        // writes there leaves the caller's input untouched.
        auto inputCopy = input;
        std::vector<float*> inputPointers;
        std::vector<float*> outputPointers;

        for (auto& channel : inputCopy)
            inputPointers.push_back (channel.data());

        for (auto& channel : output)
            outputPointers.push_back (channel.data());

        // The frame count is the length of the first output channel, e.g. 64 for channels of 64
        // floats; with no output channels it is zero.
        const auto numFrames = output.empty() ? 0 : static_cast<int32> (output.front().size());
        return process (inputPointers, outputPointers, numFrames, changes);
    }

    //==============================================================================
    Bytes PluginInstance::getState() const
    {
        auto stream = makeStream();

        // A failing getState throws rather than returning partial bytes.
        if (componentPtr->getState (stream.get()) != kResultOk)
            throw std::runtime_error ("IComponent::getState failed");

        return bytesWritten (*stream);
    }

    tresult PluginInstance::setState (std::span<const std::uint8_t> state)
    {
        // Only the component gets these bytes; setComponentState below passes them to the
        // controller.
        return componentPtr->setState (makeStream (state).get());
    }

    tresult PluginInstance::setComponentState (std::span<const std::uint8_t> state)
    {
        return controllerPtr->setComponentState (makeStream (state).get());
    }

    Vst::ParamValue PluginInstance::getParamNormalized (Vst::ParamID id) const
    {
        // Reads and writes go to the controller and never become parameter changes in process().
        return controllerPtr->getParamNormalized (id);
    }

    tresult PluginInstance::setParamNormalized (Vst::ParamID id, Vst::ParamValue value)
    {
        return controllerPtr->setParamNormalized (id, value);
    }
}
