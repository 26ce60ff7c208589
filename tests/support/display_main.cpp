#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv) {
    // Drawing tests run on a real software surface with no window.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
