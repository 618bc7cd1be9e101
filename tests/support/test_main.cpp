// The test binary's entry: every test starts from fresh module records, and a wait on the
// virtual clock that nothing ends fails its test instead of spinning for ever.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "pc/host_clock.h"
#include "support/reset_all.h"
#include "support/stall_check.h"

namespace {

// Thrown through the wait back to the test body, where gtest reports it as the test's failure
// and goes on with the next test.
[[noreturn]] void virtual_clock_stalled(uint32_t slept_ms) {
    throw std::runtime_error("a wait on the virtual clock has slept " + std::to_string(slept_ms) +
                             " ms of virtual time without ending: nothing the test provides (a key, "
                             "an event, a deadline) ends it");
}

class FreshModulesForEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        test_state::reset_all_modules();
        virtual_clock_set_stall_hook(test_state::stall_limit_ms, virtual_clock_stalled);
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshModulesForEachTest);
    return RUN_ALL_TESTS();
}
