/*
 * Gives tests a KDS parsed from text and selected as the database for as long as it lives, plus
 * helpers to read a file whole and to make a temporary path.
 */
#include "test_kds.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dtblib.h"
#include "external/dtb.h"

TestKds::TestKds(const std::string& text) {
    char error[512] = "";
    kds_ = dtb_parse(text.data(), text.size(), "fixture", error, sizeof error);
    // EXPECT rather than ASSERT lets the constructor finish; a failed parse leaves kds_ null and
    // keeps the previous selection.
    EXPECT_NE(kds_, nullptr) << error;
    if (kds_) select();
}

TestKds::~TestKds() { dtb_close(kds_); }

void TestKds::select() const { set_db_ptr(kds_); }

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string temp_path(const std::string& name) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kdsprint-" + std::to_string(getpid())) /
                                (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}
