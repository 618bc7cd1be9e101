// How long a wait on the virtual clock may sleep before its test fails as stalled.
#pragma once
#include <cstdint>

namespace test_state {

// Half an hour of virtual time: the longest tests sleep about two minutes of it (endings, whole
// demos played back), and a loop that never ends reaches the limit in a second or two of real time.
constexpr uint32_t stall_limit_ms = 30 * 60 * 1000;

} // namespace test_state
