#pragma once

#include <pluginterfaces/base/smartpointer.h>

#include <utility>

namespace quelvane::test
{
    /** A new reference-counted VST3 object, owned by the returned pointer.
        VST3 objects start with a count of one and delete themselves on their
        last release, so this is the one place where the host calls `new`.
    */
    template <typename Object, typename... Args>
    Steinberg::IPtr<Object> makeComObject (Args&&... args)
    {
        return Steinberg::owned (new Object (std::forward<Args> (args)...));
    }
}
