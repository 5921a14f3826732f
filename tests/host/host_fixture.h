// The library as a host uses it: KDS handed to the entry points, printouts read back from files.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kdsprint.h"
#include "test_kds.h"

inline std::string sample_path() { return KDSPRINT_SOURCE "/examples/sample.kds"; }

// A file of the test's temporary folder holding text; returns its path.
inline std::string write_temp(const std::string& name, const std::string& text) {
    const std::string path = temp_path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline std::string print_to_string(int mode, void* kds) {
    const std::string out = temp_path("printout.txt");
    EXPECT_EQ(PrintKDS(mode, kds, out.c_str()), 1);
    return read_file(out);
}

// The difference printout; both files are named by name, so that its title stays the same.
inline std::string delta_to_string(int mode, void* kds1, void* kds2, const std::string& name) {
    const std::string out = temp_path("delta.txt");
    EXPECT_EQ(PrintDeltaKDS(mode, kds1, kds2, name.c_str(), name.c_str(), out.c_str()), 1);
    return read_file(out);
}
