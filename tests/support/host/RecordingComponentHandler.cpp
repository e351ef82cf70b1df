/*
 * Records, in arrival order, what a controller reports through IComponentHandler: each edit call
 * appends one Edit and each restart request appends its flags, always under the one mutex. Tests
 * read copies back through the getters and empty both lists with clear().
 */
#include "host/RecordingComponentHandler.h"

namespace quelvane::test
{
    using namespace Steinberg;

    // Returns a copy taken under the lock, so a test can inspect it while the controller keeps
    // calling from another thread.
    std::vector<RecordingComponentHandler::Edit> RecordingComponentHandler::edits() const
    {
        const std::lock_guard lock { mutex };
        return recordedEdits;
    }

    std::vector<int32> RecordingComponentHandler::restartFlags() const
    {
        const std::lock_guard lock { mutex };
        return recordedRestarts;
    }

    // Clears both lists under a single lock, so no call can land in one list and not the other in
    // between.
    void RecordingComponentHandler::clear()
    {
        const std::lock_guard lock { mutex };
        recordedEdits.clear();
        recordedRestarts.clear();
    }

    tresult PLUGIN_API RecordingComponentHandler::beginEdit (Vst::ParamID id)
    {
        const std::lock_guard lock { mutex };
        // Begin and end record a value of 0.0, so expected Edit lists compare exactly with the
        // defaulted ==.
        recordedEdits.push_back ({ EditKind::begin, id, 0.0 });
        return kResultOk;
    }

    tresult PLUGIN_API RecordingComponentHandler::performEdit (Vst::ParamID id, Vst::ParamValue valueNormalized)
    {
        const std::lock_guard lock { mutex };
        recordedEdits.push_back ({ EditKind::perform, id, valueNormalized });
        return kResultOk;
    }

    tresult PLUGIN_API RecordingComponentHandler::endEdit (Vst::ParamID id)
    {
        const std::lock_guard lock { mutex };
        recordedEdits.push_back ({ EditKind::end, id, 0.0 });
        return kResultOk;
    }

    tresult PLUGIN_API RecordingComponentHandler::restartComponent (int32 flags)
    {
        const std::lock_guard lock { mutex };
        recordedRestarts.push_back (flags);
        return kResultOk;
    }
}
