// Runs one operation of the user-file writer in a process of its own, so that a test can kill it
// at a chosen system call: "write PATH CONTENT" writes the file (exit 0 written, 1 failed,
// 2 write-protected), "clean PATH" removes the temporary a killed write left.
#include <cstring>
#include <unistd.h>

#include "startup/host.h"

int main(int argc, char** argv) {
    // A mark in the system-call trace: the calls before it are the program's loading, where a
    // kill tells nothing about the writer.
    access("user_file_probe: the operation begins", F_OK);
    if (argc == 4 && std::strcmp(argv[1], "write") == 0) {
        switch (write_user_file(argv[2], argv[3], std::strlen(argv[3]))) {
        case UserFileWrite::WRITTEN:
            return 0;
        case UserFileWrite::FAILED:
            return 1;
        case UserFileWrite::PROTECTED:
            return 2;
        }
    }
    if (argc == 3 && std::strcmp(argv[1], "clean") == 0) {
        remove_stale_temp_file(argv[2]);
        return 0;
    }
    return 64;
}
