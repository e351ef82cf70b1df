#include "processor/QuelvaneProcessor.h"

#include <gtest/gtest.h>

TEST (Processor, IsNamedQuelvane)
{
    QuelvaneProcessor processor;
    EXPECT_EQ (processor.getName(), "Quelvane");
}
