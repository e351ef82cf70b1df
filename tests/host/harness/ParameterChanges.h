#pragma once

#include <pluginterfaces/base/funknownimpl.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <span>
#include <vector>

namespace quelvane::testhost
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
        explicit ParamValueQueue (Steinberg::Vst::ParamID id) noexcept : parameterId (id) {}

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return parameterId; }
        Steinberg::int32 PLUGIN_API getPointCount() override;
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                                Steinberg::int32& index) override;

    private:
        struct Point { Steinberg::int32 sampleOffset; Steinberg::Vst::ParamValue value; };

        Steinberg::Vst::ParamID parameterId;
        std::vector<Point> points;
    };

    /** The parameter changes of one block: one queue per parameter, in order
        of first appearance. Serves as the host's input list and as the list
        that the plug-in fills with its output changes.
    */
    class ParameterChanges final
        : public Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::Vst::IParameterChanges>>
    {
    public:
        ParameterChanges() = default;
        explicit ParameterChanges (std::span<const ParameterChange> changes);

        /** Every point of every queue, queue by queue. */
        std::vector<ParameterChange> flatten() const;

        Steinberg::int32 PLUGIN_API getParameterCount() override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                       Steinberg::int32& index) override;

    private:
        std::vector<Steinberg::IPtr<ParamValueQueue>> queues;
    };
}
