#pragma once

#include <pluginterfaces/base/funknownimpl.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <vector>

namespace quelvane::test
{
    /** One automation point of one parameter within a block. */
    struct ParameterChange
    {
        Steinberg::Vst::ParamID id;
        Steinberg::int32 sampleOffset;
        Steinberg::Vst::ParamValue value;

        bool operator== (const ParameterChange&) const = default;
    };

    /** The points of one parameter within a block, in the order given. */
    class ParamValueQueue final
        : public Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::Vst::IParamValueQueue>>
    {
    public:
        ParamValueQueue();

        /** Empty, for `id`; the room for points stays. */
        void reset (Steinberg::Vst::ParamID id) noexcept;

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return parameterId; }
        Steinberg::int32 PLUGIN_API getPointCount() override;
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                                Steinberg::int32& index) override;

    private:
        struct Point
        {
            Steinberg::int32 sampleOffset;
            Steinberg::Vst::ParamValue value;
        };

        Steinberg::Vst::ParamID parameterId = 0;
        std::vector<Point> points;
    };

    /** The parameter changes of one block: one queue per parameter, in order
        of first appearance. Serves as the host's input list and as the list
        that the plug-in fills with its output changes.

        Room for a few parameters with a few points each is set aside when the
        list is made, and clear() keeps it, so that a list reused block after
        block allocates nothing on the host's side while it stays within that
        room: tests that count a block's allocations blame the module only.
    */
    class ParameterChanges final
        : public Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::Vst::IParameterChanges>>
    {
    public:
        ParameterChanges();

        /** No changes, for the next block. */
        void clear() noexcept;

        void add (const ParameterChange& change);

        Steinberg::int32 PLUGIN_API getParameterCount() override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                       Steinberg::int32& index) override;

    private:
        // Made up front and reused; the first `numQueues` are in use.
        std::vector<Steinberg::IPtr<ParamValueQueue>> queues;
        Steinberg::int32 numQueues = 0;
    };
}
