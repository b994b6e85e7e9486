// Entry of a test program on the emulated board: GoogleTest over the
// arguments the start-up passes (none beyond the program name).
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
