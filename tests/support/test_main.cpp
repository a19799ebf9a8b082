#include <gtest/gtest.h>

#include "engine/core/log.hpp"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    lh::Log::SetQuiet(true);  // normal lines would drown the test output; errors still show
    return RUN_ALL_TESTS();
}
