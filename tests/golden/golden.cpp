/*
 * Prints one golden case: loads the case's KDS, and its changed KDS when the case names one, then
 * writes either a plain printout or a difference printout. For a difference, print_difference
 * builds a temporary folder of empty files under the case's relative names, each with a fixed
 * modification time. It then runs the printout from inside that folder under UTC, so the title is
 * the same on every run. Afterwards it returns to the previous folder and deletes the temporary
 * one.
 */
#include "golden.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "dtblib.h"
#include "kdsprint.h"

namespace {

namespace fs = std::filesystem;

// 14 March 2024 09:30 and 21 March 2024 16:45 UTC: the sample's own date, and a week later.
constexpr time_t kOldTime = 1710408600;
constexpr time_t kNewTime = 1711039500;

struct Loaded {
    void* kds = nullptr;
    // Because the destructor closes the handle, every early return in make_golden releases
    // whatever load opened.
    ~Loaded() { dtb_close(kds); }
};

bool load(const std::string& path, Loaded& into, std::string& error) {
    char message[1024] = "";
    into.kds = dtb_open(path.c_str(), message, sizeof message);
    // The error is only written on failure, so a message left by an earlier call stays as it was.
    if (into.kds == nullptr) error = message;
    return into.kds != nullptr;
}

// An empty file at dir/name dated when: the title reads only the modification time of a name.
bool dated_file(const fs::path& dir, const std::string& name, time_t when) {
    const fs::path path = dir / name;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    // Access and modification times are both set to when.
    const timespec times[2] = {{when, 0}, {when, 0}};
    const bool ok = futimens(fd, times) == 0;
    return close(fd) == 0 && ok;
}

int print_difference(const GoldenCase& c, void* old_kds, void* new_kds, const std::string& out_path,
                     std::string& error) {
    char pattern[] = "/tmp/kdsprint-golden-XXXXXX";
    // The comma expression stores the message and returns 0, a failed printout.
    if (mkdtemp(pattern) == nullptr) return error = "cannot create a temporary folder", 0;
    const fs::path dir = pattern;
    int result = 0;
    const fs::path here = fs::current_path();
    // Once inside the folder, the relative names c.kds and c.changed resolve to the dated files.
    // The printout then reads their times, printed in UTC because of the next two lines.
    if (dated_file(dir, c.kds, kOldTime) && dated_file(dir, c.changed, kNewTime) && chdir(pattern) == 0) {
        setenv("TZ", "UTC", 1);
        tzset();
        result = c.both ? PrintChangesKDS(c.mode, old_kds, new_kds, c.kds, c.changed, out_path.c_str())
                        : PrintDeltaKDS(c.mode, old_kds, new_kds, c.kds, c.changed, out_path.c_str());
        // If the return to the original folder fails, the case counts as failed.
        if (chdir(here.c_str()) != 0) result = 0;
    } else {
        error = "cannot prepare the dated files in " + dir.string();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return result;
}

}  // namespace

bool make_golden(const GoldenCase& c, const std::string& source, const std::string& out_path,
                 std::string& error) {
    // The path is made absolute first, because print_difference changes the working folder. A
    // relative out_path would otherwise land in the temporary folder and be deleted with it.
    const std::string out = fs::absolute(out_path).string();
    Loaded kds, changed;
    if (!load(source + "/" + c.kds, kds, error)) return false;
    if (c.changed != nullptr && !load(source + "/" + c.changed, changed, error)) return false;
    const int result = c.changed == nullptr ? PrintKDS(c.mode, kds.kds, out.c_str())
                                            : print_difference(c, kds.kds, changed.kds, out, error);
    // A generic message is used only when print_difference has not already explained the failure.
    if (result != 1 && error.empty()) error = "the printout into " + out + " failed";
    return result == 1;
}
