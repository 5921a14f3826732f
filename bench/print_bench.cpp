// Speed of whole printouts: the sample KDS and a fully populated installation.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "dtblib.h"
#include "kdsprint.h"

namespace {

// Every station with a call number and a name, every slot with a module and its trunks.
std::string full_installation() {
    std::string kds = "kds 1\nrecord 10 0 - : u8:1\n";
    for (int s = 0; s < 376; ++s) {
        kds += "record 56 " + std::to_string(s) + " - : cells:\"" + std::to_string(2000 + s) + "\"\n";
        kds += "record 55 " + std::to_string(s) + " - : str:\"Station " + std::to_string(s) + "\"\n";
        kds += "record 124 " + std::to_string(s) + " - : u16:" + std::to_string(s % 16) + "\n";
    }
    for (int slot = 2; slot <= 12; ++slot) {
        kds += "record 424 " + std::to_string(slot) + " - : u16:9\n";
        for (int p = 0; p < 8; ++p)
            kds += "port " + std::to_string(slot) + " " + std::to_string(p) + " 0 " +
                   std::to_string(376 + ((slot - 2) * 8 + p) % 60) + "\n";
    }
    for (int d = 0; d < 375; ++d) kds += "device " + std::to_string(d) + " 1\n";
    return kds;
}

// The parsed KDS, or null after marking the benchmark as skipped.
void* parse(benchmark::State& state, const std::string& text, const char* name) {
    char error[512];
    void* kds = dtb_parse(text.data(), text.size(), name, error, sizeof error);
    if (kds == nullptr) state.SkipWithError(error);
    return kds;
}

void print_kds_text(benchmark::State& state, const std::string& text, int mode) {
    void* kds = parse(state, text, "bench");
    if (kds == nullptr) return;
    const std::string out = "/tmp/kdsprint-bench-" + std::to_string(getpid()) + ".txt";
    for (auto _ : state) benchmark::DoNotOptimize(PrintKDS(mode, kds, out.c_str()));
    std::remove(out.c_str());
    dtb_close(kds);
}

void BM_PrintEmptyKds(benchmark::State& state) { print_kds_text(state, "kds 1\n", 0); }
void BM_PrintFullInstallation(benchmark::State& state) { print_kds_text(state, full_installation(), 0); }
void BM_PrintFullInstallationShort(benchmark::State& state) { print_kds_text(state, full_installation(), 1); }

void BM_DiffFullInstallation(benchmark::State& state) {
    const std::string text = full_installation();
    // A station that only the second KDS has: its rows are written, each after its headings.
    const std::string changed = text + "record 55 436 - : str:\"New\"\nrecord 56 436 - : cells:\"9999\"\n";
    void* a = parse(state, text, "old");
    void* b = a != nullptr ? parse(state, changed, "new") : nullptr;
    if (b == nullptr) {
        dtb_close(a);
        return;
    }
    const std::string out = "/tmp/kdsprint-bench-diff-" + std::to_string(getpid()) + ".txt";
    for (auto _ : state) benchmark::DoNotOptimize(PrintDeltaKDS(0, a, b, "old.kds", nullptr, out.c_str()));
    std::remove(out.c_str());
    dtb_close(a);
    dtb_close(b);
}

BENCHMARK(BM_PrintEmptyKds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintFullInstallation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintFullInstallationShort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffFullInstallation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
