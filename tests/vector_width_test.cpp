// The choice of the width of vectors that the searches in place use.
#include <gtest/gtest.h>

#include "vector_width.h"

namespace {

TEST(VectorWidth, TheNarrowSearchCanBeChosen) {
    allowWideVectors(false);
    EXPECT_FALSE(wideVectors());
    allowWideVectors(true);
    EXPECT_EQ(wideVectors(), processorHasWideVectors());
}

} // namespace
