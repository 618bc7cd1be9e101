// For permission cases: while a WithoutFileOverride lives, the calling thread has no file-
// permission override (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH are out of its effective set), so
// a file without read permission cannot be read even when the tests run as root, as in CI. For
// any other user there is no override to drop. The capabilities come back when it ends.
#pragma once
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test_state {

class WithoutFileOverride {
public:
    WithoutFileOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = syscall(SYS_capset, &header_, dropped) == 0;
    }
    ~WithoutFileOverride() {
        if (dropped_) syscall(SYS_capset, &header_, saved_);
    }
    // False when the override could not be dropped: the permission case would then read the
    // file anyway, so the test must fail rather than pass or skip.
    bool ok() const { return dropped_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2] = {};
    bool dropped_ = false;
};

// A file or folder with mode 0 (or 0200) is unreadable within this scope; asserts that it is.
#define WITHOUT_FILE_OVERRIDE(name)                                                                          \
    test_state::WithoutFileOverride name;                                                                    \
    ASSERT_TRUE(name.ok()) << "the file-permission override could not be dropped"

} // namespace test_state
