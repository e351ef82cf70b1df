/*
 * Keeps a block's parameter changes in storage that is reused from block to block.
 * ParameterChanges holds a growing vector of queues and a count of those in use, and clear()
 * resets only that count. addParameterData returns the queue that already holds an ID, or else
 * resets the next spare queue. Points are appended in the order given, without sorting or merging.
 */
#include "host/ParameterChanges.h"
#include "host/ComObject.h"

namespace quelvane::test
{
    using namespace Steinberg;

    namespace
    {
        // A reused list allocates nothing until a block has more than 16 points for one parameter
        // or more than 4 parameters.
        constexpr size_t pointsSetAside = 16;
        constexpr size_t queuesSetAside = 4;
    }

    ParamValueQueue::ParamValueQueue()
    {
        points.reserve (pointsSetAside);
    }

    void ParamValueQueue::reset (Vst::ParamID id) noexcept
    {
        parameterId = id;
        points.clear();
    }

    int32 PLUGIN_API ParamValueQueue::getPointCount()
    {
        return static_cast<int32> (points.size());
    }

    tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
    {
        if (index < 0 || index >= getPointCount())
            return kInvalidArgument;

        sampleOffset = points[static_cast<size_t> (index)].sampleOffset;
        value = points[static_cast<size_t> (index)].value;
        return kResultTrue;
    }

    tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
    {
        // The index is the size before the push, e.g. 0 for the first point; the sample offset is
        // not checked against the block.
        index = getPointCount();
        points.push_back ({ sampleOffset, value });
        return kResultTrue;
    }

    //==============================================================================
    ParameterChanges::ParameterChanges()
    {
        while (queues.size() < queuesSetAside)
            queues.push_back (makeComObject<ParamValueQueue>());
    }

    void ParameterChanges::clear() noexcept
    {
        // Queues and their reserved points stay allocated; each one is reset only when
        // addParameterData hands it out again.
        numQueues = 0;
    }

    void ParameterChanges::add (const ParameterChange& change)
    {
        int32 queueIndex = 0;
        int32 pointIndex = 0;
        addParameterData (change.id, queueIndex)->addPoint (change.sampleOffset, change.value, pointIndex);
    }

    int32 PLUGIN_API ParameterChanges::getParameterCount()
    {
        return numQueues;
    }

    Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
    {
        if (index < 0 || index >= numQueues)
            return nullptr;

        return queues[static_cast<size_t> (index)].get();
    }

    Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
    {
        for (int32 i = 0; i < numQueues; ++i)
        {
            // A linear search over the queues in use, so a second change to the same ID adds a
            // point to the existing queue.
            if (queues[static_cast<size_t> (i)]->getParameterId() == id)
            {
                index = i;
                return queues[static_cast<size_t> (i)].get();
            }
        }

        // Grows only when every queue is in use, e.g. at the fifth distinct ID in a block.
        if (static_cast<size_t> (numQueues) == queues.size())
            queues.push_back (makeComObject<ParamValueQueue>());

        index = numQueues++;
        auto& queue = queues[static_cast<size_t> (index)];
        queue->reset (id);
        return queue.get();
    }
}
