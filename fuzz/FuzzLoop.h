#pragma once

// The main loop the fuzz targets run on: a virtual clock, background jobs run when the loop is
// driven, and the debug log formatted and scrubbed as in the app but not printed.
namespace fuzzloop {

// Once per process (from LLVMFuzzerInitialize; later calls do nothing).
void setUp();
// Runs what is ready, background jobs included, and what falls due within `seconds` of
// virtual time.
void settle(double seconds = 0);

}  // namespace fuzzloop
