// The command's temporary file as the library gets it: by a name that whoever may write to the
// output folder cannot point at another file between its creation and the library's open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "io.h"
#include "kdsprint.h"
#include "test_kds.h"

namespace {

// Before the library opens the name it was handed, every other entry of the folder becomes a
// link to a file of someone else's: the printout must not land there.
TEST(TempFile, TheLibraryGetsANameThatCannotBeSwapped) {
    const std::filesystem::path folder = std::filesystem::path(temp_path("out")).parent_path() / "swap";
    std::filesystem::create_directories(folder);
    const std::string victim = (folder / "victim.txt").string(), out = (folder / "out.txt").string();
    std::ofstream(victim) << "someone else's file\n";
    TestKds sample(read_file(KDSPRINT_SOURCE "/examples/sample.kds"));
    const int status = write_printout(out.c_str(), nullptr, [&](const char* name) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path() == victim) continue;
            std::filesystem::remove_all(entry.path());
            std::filesystem::create_symlink(victim, entry.path());
        }
        return PrintKDS(0, sample.get(), name);
    });
    EXPECT_TRUE(read_file(victim) == "someone else's file\n") << "the printout went into the linked file";
    EXPECT_EQ(status, kOk);
    std::filesystem::remove_all(folder);
}

}  // namespace
