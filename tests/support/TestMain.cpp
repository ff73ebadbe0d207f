/*
 * Moves temporary and user folders into the build before tests run.
 */
#include <gtest/gtest.h>

#include "support/TemporaryFolder.h"

int main(int argc, char** argv) {
    keepTemporaryFilesInTheBuild();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
