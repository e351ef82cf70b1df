/*
 * Host-side IParameterChanges and IParamValueQueue whose storage is all made when the list is
 * constructed: four queue objects of sixteen points each, handed out again after every clear(). A
 * test fills the list through add() before a block, and the plug-in reads it through
 * getParameterCount, getParameterData and getPoint, or writes its own through addParameterData and
 * addPoint, all by indexing fixed arrays. When a limit is reached, a call reports failure or
 * returns null instead of growing.
 */
#pragma once

// Parameter change lists with room set aside up front, for blocks whose
// allocations are counted: neither reading the host's changes nor the
// plug-in's reporting of its own may allocate on the host's side either, or
// the count would blame the module for them.

#include "harness/ComObject.h"

#include <pluginterfaces/base/funknownimpl.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <array>

namespace quelvane::testing
{

class FixedParamValueQueue final
    : public Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::Vst::IParamValueQueue>>
{
public:
    void reset (Steinberg::Vst::ParamID newId) noexcept { id = newId; numPoints = 0; }

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return numPoints; }

    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset, Steinberg::Vst::ParamValue& value) override
    {
        if (index < 0 || index >= numPoints)
            return Steinberg::kInvalidArgument;

        offset = points[static_cast<size_t> (index)].offset;
        value = points[static_cast<size_t> (index)].value;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 offset, Steinberg::Vst::ParamValue value, Steinberg::int32& index) override
    {
        // A seventeenth point is refused with kResultFalse rather than stored, and index is left
        // as it was.
        if (numPoints == static_cast<Steinberg::int32> (points.size()))
            return Steinberg::kResultFalse;

        index = numPoints;
        points[static_cast<size_t> (numPoints++)] = { offset, value };
        return Steinberg::kResultTrue;
    }

private:
    struct Point { Steinberg::int32 offset; Steinberg::Vst::ParamValue value; };

    Steinberg::Vst::ParamID id = 0;
    std::array<Point, 16> points {};
    Steinberg::int32 numPoints = 0;
};

class FixedParameterChanges final
    : public Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::Vst::IParameterChanges>>
{
public:
    FixedParameterChanges()
    {
        for (auto& q : queues)
            q = testhost::makeComObject<FixedParamValueQueue>();
    }

    // Only the count is forgotten: the queue objects stay allocated, and each one is reset when
    // addParameterData hands it out again.
    void clear() noexcept { numQueues = 0; }

    void add (Steinberg::Vst::ParamID id, double value) noexcept
    {
        Steinberg::int32 index = 0;

        // A second add for the same ID before clear() appends to that ID's queue. Points past
        // sixteen and IDs past four are dropped without notice, since the results go unchecked.
        if (auto* queue = addParameterData (id, index))
            queue->addPoint (0, value, index);
    }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return numQueues; }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
    {
        return index >= 0 && index < numQueues ? queues[static_cast<size_t> (index)].get() : nullptr;
    }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id, Steinberg::int32& index) override
    {
        for (Steinberg::int32 i = 0; i < numQueues; ++i)
        {
            if (queues[static_cast<size_t> (i)]->getParameterId() == id)
            {
                index = i;
                return queues[static_cast<size_t> (i)].get();
            }
        }

        // Four distinct IDs at most; the fifth gets null.
        if (numQueues == static_cast<Steinberg::int32> (queues.size()))
            return nullptr;

        index = numQueues;
        // Reset before handing the queue back, so points left from before the last clear() are not
        // read as this block's.
        queues[static_cast<size_t> (numQueues)]->reset (id);
        return queues[static_cast<size_t> (numQueues++)].get();
    }

private:
    std::array<Steinberg::IPtr<FixedParamValueQueue>, 4> queues;
    Steinberg::int32 numQueues = 0;
};

}
