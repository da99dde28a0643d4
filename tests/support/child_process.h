#pragma once

namespace testing_support {

/// Whether this process is the copy of a test that RunInChildWithoutSessionBus started.
bool InChildWithoutSessionBus();

/// Runs the current test again in a child process of this test executable whose session bus
/// address points nowhere (the session bus connection is made once per process, so a test
/// cannot drop it in its own process), and fails the test unless the child passes it within
/// `timeoutMs`. The child sees InChildWithoutSessionBus() true.
void RunInChildWithoutSessionBus(int timeoutMs);

} // namespace testing_support
