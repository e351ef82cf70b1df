#pragma once

#include <pluginterfaces/base/funknownimpl.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <mutex>
#include <vector>

namespace quelvane::test
{
    /** The host's side of IComponentHandler: it answers every call with
        kResultOk and remembers what the controller told it, in order. The
        controller may call it from any thread, so every member locks.
    */
    class RecordingComponentHandler final
        : public Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::Vst::IComponentHandler>>
    {
    public:
        enum class EditKind
        {
            begin,
            perform,
            end
        };

        struct Edit
        {
            EditKind kind;
            Steinberg::Vst::ParamID id;
            Steinberg::Vst::ParamValue value; // 0 for begin and end

            bool operator== (const Edit&) const = default;
        };

        std::vector<Edit> edits() const;
        std::vector<Steinberg::int32> restartFlags() const;
        void clear();

        Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override;
        Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
        Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override;
        Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

    private:
        mutable std::mutex mutex;
        std::vector<Edit> recordedEdits;
        std::vector<Steinberg::int32> recordedRestarts;
    };
}
