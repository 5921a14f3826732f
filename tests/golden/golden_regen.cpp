// golden_regen SOURCE: rewrites every golden printout of the source tree at SOURCE from this build.
// Run through scripts/regen-golden; the diff of each rewritten file is then read line by line.
#include <cstdio>
#include <string>

#include "golden.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: golden_regen SOURCE\n");
        return 2;
    }
    int status = 0;
    for (const GoldenCase& c : kGoldenCases) {
        const std::string path = std::string(argv[1]) + "/tests/golden/" + c.file;
        std::string error;
        if (make_golden(c, argv[1], path, error)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "golden_regen: %s: %s\n", path.c_str(), error.c_str());
            status = 1;
        }
    }
    return status;
}
