// The SDK's own IID files leave out the GUI interfaces, which a host needs as
// soon as it opens a plug-in's view.

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

namespace Steinberg
{
    DEF_CLASS_IID (IPlugView)
    DEF_CLASS_IID (IPlugFrame)
    DEF_CLASS_IID (IPlugViewContentScaleSupport)
    DEF_CLASS_IID (Linux::IEventHandler)
    DEF_CLASS_IID (Linux::ITimerHandler)
    DEF_CLASS_IID (Linux::IRunLoop)
}
