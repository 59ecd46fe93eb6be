// The main of every test executable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/ExitGate.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // Requests of the shared client may still be in flight on its network thread, which is
    // never joined: nothing may read their replies there while the exit destroys static objects.
    foundation::ExitGate::close();
    return status;
}
