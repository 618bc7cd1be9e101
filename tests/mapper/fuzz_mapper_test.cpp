// The mapper fuzz target as libFuzzer runs it, many inputs in one process: libFuzzer reads and
// writes its corpus by paths relative to the working directory, so the target must keep that
// directory and leave nothing behind.
#include <glob.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../../fuzz/fuzz_mapper.cpp"
#include "mapper/input_fixture.h"

namespace {

size_t temporary_fuzz_folders() {
    glob_t found;
    size_t n = glob("/tmp/lumo-fuzz-mapper-*", 0, nullptr, &found) == 0 ? found.gl_pathc : 0;
    globfree(&found);
    return n;
}

class FuzzMapper : public InputFixture {};

TEST_F(FuzzMapper, KeepsTheWorkingDirectoryAndLeavesNothingBehind) {
    const std::filesystem::path start = std::filesystem::current_path();
    const size_t folders = temporary_fuzz_folders();
    const std::string inputs[] = {
        "key_a \"key 98\"\n",
        "key_a \"key 97\n",
        "",
        std::string("\0\"\0", 3),
        "mod_1 \"stick_0 hat 1 8 mod2\"\n",
    };
    for (const std::string& input : inputs) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        EXPECT_EQ(std::filesystem::current_path(), start);
        if (&input == &inputs[0]) {
            EXPECT_EQ(mapper.key_lists[98].count, 1); // the input was loaded as a mapper file
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(start));
    EXPECT_EQ(temporary_fuzz_folders(), folders);
}

} // namespace
