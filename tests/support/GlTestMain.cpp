#include <gtest/gtest.h>

#include "support/TemporaryFolder.h"

#include <dlfcn.h>

int main(int argc, char** argv) {
    // Mesa unloads its drivers when GL shuts down, and LeakSanitizer then cannot name the library
    // of the few allocations Mesa keeps to the end, so no suppression could match them. Keeping
    // the drivers loaded lets the GL tests' suppression list name them.
    for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0", HOLDPOINT_SOFTWARE_GL_DRIVER})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    keepTemporaryFilesInTheBuild();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
