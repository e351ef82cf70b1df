/*
 * Implements the test host's parameter-change lists. ParamValueQueue keeps one parameter's points
 * in the order they were added, and ParameterChanges keeps one queue per parameter ID, created the
 * first time addParameterData sees that ID. The span constructor sends every change through that
 * same path, and flatten reads them back queue by queue, so changes to one ID come out grouped
 * even when they were interleaved on input.
 */
#include "harness/ParameterChanges.h"
#include "harness/ComObject.h"

namespace quelvane::testhost
{
    using namespace Steinberg;

    int32 PLUGIN_API ParamValueQueue::getPointCount()
    {
        return static_cast<int32> (points.size());
    }

    tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
    {
        // An index outside the point list is refused and the out arguments are left untouched.
        if (index < 0 || index >= getPointCount())
            return kInvalidArgument;

        sampleOffset = points[static_cast<size_t> (index)].sampleOffset;
        value = points[static_cast<size_t> (index)].value;
        return kResultTrue;
    }

    tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
    {
        // Points are appended without sorting or merging, so two points at the same offset are
        // both kept; index returns the new point's position.
        index = getPointCount();
        points.push_back ({ sampleOffset, value });
        return kResultTrue;
    }

    //==============================================================================
    ParameterChanges::ParameterChanges (std::span<const ParameterChange> changes)
    {
        for (const auto& change : changes)
        {
            int32 queueIndex = 0;
            int32 pointIndex = 0;
            addParameterData (change.id, queueIndex)->addPoint (change.sampleOffset, change.value, pointIndex);
        }
    }

    std::vector<ParameterChange> ParameterChanges::flatten() const
    {
        std::vector<ParameterChange> result;

        for (const auto& queue : queues)
        {
            for (int32 i = 0; i < queue->getPointCount(); ++i)
            {
                // The offset and value here are placeholders that getPoint overwrites; i is always
                // within range.
                ParameterChange change { queue->getParameterId(), 0, 0.0 };
                queue->getPoint (i, change.sampleOffset, change.value);
                result.push_back (change);
            }
        }

        return result;
    }

    int32 PLUGIN_API ParameterChanges::getParameterCount()
    {
        return static_cast<int32> (queues.size());
    }

    Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
    {
        if (index < 0 || index >= getParameterCount())
            return nullptr;

        return queues[static_cast<size_t> (index)].get();
    }

    Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
    {
        // Linear search by ID. A second add for an ID already present returns the existing queue
        // and its index instead of making another.
        for (size_t i = 0; i < queues.size(); ++i)
        {
            if (queues[i]->getParameterId() == id)
            {
                index = static_cast<int32> (i);
                return queues[i].get();
            }
        }

        index = getParameterCount();
        queues.push_back (makeComObject<ParamValueQueue> (id));
        return queues.back().get();
    }
}
