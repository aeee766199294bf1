/*
 * Passes without checking anything, once the test program builds and runs.
 */
#include <gtest/gtest.h>
TEST(SdlPlaceholder, Builds) {}
