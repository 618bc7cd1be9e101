// A test fixture that runs each test in a fresh scratch working directory, so nothing the code
// writes by relative path (the settings file, data files) ever lands in the project tree.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "startup/bytes.h"

class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/lumo-startup-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::current_path(old_dir_, ec);
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    static void write_file(const std::string& path, const std::string& content) {
        std::ofstream f(path, std::ios::binary);
        f << content;
    }
    static std::string read_file(const std::string& path) {
        std::vector<uint8_t> bytes;
        read_whole_file(path.c_str(), bytes);
        return std::string(bytes.begin(), bytes.end());
    }
    // The names in the scratch directory, sorted.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;

private:
    std::filesystem::path old_dir_;
};
