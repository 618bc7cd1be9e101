// A fresh scratch working directory for each test, so nothing the code writes by relative path
// (the settings file, data files) ever lands in the project tree: ScratchFolder for a fixture of
// its own, ScratchDir as a fixture.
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

// A folder /tmp/<prefix>-XXXXXX made the working directory, and left again: the old working
// directory back and the folder removed with everything in it.
class ScratchFolder {
public:
    // False when the folder cannot be made or entered.
    bool enter(const char* prefix) {
        std::error_code ec;
        old_dir_ = std::filesystem::current_path(ec);
        if (ec) return false;
        std::string tmpl = std::string("/tmp/") + prefix + "-XXXXXX";
        if (!mkdtemp(tmpl.data())) return false;
        path_ = tmpl;
        std::filesystem::current_path(path_, ec);
        return !ec;
    }
    void leave() {
        std::error_code ec;
        if (!old_dir_.empty()) std::filesystem::current_path(old_dir_, ec);
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
        old_dir_.clear();
        path_.clear();
    }
    const std::string& path() const { return path_; }

private:
    std::filesystem::path old_dir_;
    std::string path_;
};

class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.enter("lumo-startup"));
        dir_ = folder_.path();
    }
    void TearDown() override { folder_.leave(); }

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
    ScratchFolder folder_;
};
