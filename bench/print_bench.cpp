// Speed of whole printouts, of loading a KDS file and of the primitives every line uses, on a
// full-size installation that tools/gen_kds.py made at build time (KDSPRINT_BENCH_DIR).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "dtblib.h"
#include "external/dtb.h"
#include "fields/field.h"
#include "kdsprint.h"
#include "print/item_tables.h"
#include "print/line.h"
#include "print/print_state.h"
#include "text/header_table.h"
#include "text/language.h"
#include "text/menu.h"

namespace {

// The unchanged installation; kChanged is only used as the new side of the delta printout, against
// this one as the old.
const std::string kFull = KDSPRINT_BENCH_DIR "/full.kds";
const std::string kChanged = KDSPRINT_BENCH_DIR "/changed.kds";

std::string out_path(const char* what) {
    // The process id keeps output files of benchmark runs at the same time apart; each printout
    // benchmark removes its file when done.
    return "/tmp/kdsprint-bench-" + std::string(what) + "-" + std::to_string(getpid()) + ".txt";
}

// A loaded KDS for one benchmark; skips the benchmark when the file does not load.
class Loaded {
  public:
    // On a failed load kds_ stays null and the benchmark is marked skipped; each user checks get()
    // and returns before its loop.
    Loaded(benchmark::State& state, const std::string& path) {
        char error[512];
        kds_ = dtb_open(path.c_str(), error, sizeof error);
        if (kds_ == nullptr) state.SkipWithError(error);
    }
    ~Loaded() { dtb_close(kds_); }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    void* get() const { return kds_; }

  private:
    void* kds_;
};

void BM_PrintKDS(benchmark::State& state) {
    const Loaded kds(state, kFull);
    if (kds.get() == nullptr) return;
    const std::string out = out_path("print");
    // state.range(0) is the 0 or 1 given by Arg() at registration, passed as PrintKDS's first
    // argument; every iteration rewrites the same output file.
    for (auto _ : state) benchmark::DoNotOptimize(PrintKDS(int(state.range(0)), kds.get(), out.c_str()));
    std::remove(out.c_str());
}

void BM_PrintDeltaKDS(benchmark::State& state) {
    // Both files load before the check, so a failure of either one skips the benchmark.
    const Loaded old_kds(state, kFull), new_kds(state, kChanged);
    if (old_kds.get() == nullptr || new_kds.get() == nullptr) return;
    const std::string out = out_path("delta");
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintDeltaKDS(int(state.range(0)), old_kds.get(), new_kds.get(), "old.kds",
                                               "new.kds", out.c_str()));
    std::remove(out.c_str());
}

void BM_LoadKdsFile(benchmark::State& state) {
    char error[512];
    for (auto _ : state) {
        // Each iteration opens and closes the file, so the time covers reading, parsing and
        // freeing a whole KDS.
        void* kds = dtb_open(kFull.c_str(), error, sizeof error);
        if (kds == nullptr) {
            state.SkipWithError(error);
            return;
        }
        dtb_close(kds);
    }
}

// The primitives run on the full-size KDS, selected as during a printout.
void BM_db_rddtb(benchmark::State& state) {
    const Loaded kds(state, kFull);
    // Selects the loaded KDS for the process, as a printout does, before any read.
    set_db_ptr(kds.get());
    uint8_t record[kMaxRecord];
    uint16_t station = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db_rddtb(56, station, kNoIndex, record));    // a call number
        benchmark::DoNotOptimize(db_rddtb(714, kNoIndex, kNoIndex, record));  // the line end, every line
        // Cycles through stations 0 to 375, so the reads do not all hit one record.
        station = uint16_t((station + 1) % 376);
    }
}

void BM_text_get(benchmark::State& state) {
    const Loaded kds(state, kFull);
    set_db_ptr(kds.get());
    text_tables_setup();
    uint16_t id = 500;
    for (auto _ : state) {
        benchmark::DoNotOptimize(text_get(id));
        // Walks text ids 500 through 1600 inclusive, then starts again at 500.
        id = uint16_t(id == 1600 ? 500 : id + 1);
    }
}

void BM_print_field_call_number(benchmark::State& state) {
    const Loaded kds(state, kFull);
    set_db_ptr(kds.get());
    text_tables_setup();
    uint16_t station = 0;
    for (auto _ : state) {
        // Clearing first keeps the line from growing across iterations, so each field is printed
        // onto an empty line.
        line_clear();
        benchmark::DoNotOptimize(print_field(56, station, kNoIndex));
        station = uint16_t((station + 1) % 376);
    }
}

// A row as the item printers write it: short runs of bytes, each filled with blanks to its column.
void BM_line_runs(benchmark::State& state) {
    static constexpr uint8_t kText[] = "0123456789ABCDEFGHIJ";
    for (auto _ : state) {
        line_clear();
        // Run n writes 3n bytes and 20 - 3n blanks, 20 columns each: for n = 6 that is 18 bytes
        // and 2 blanks, and the row ends at 120 columns. kText holds 20 characters, more than the
        // 18 read at most.
        for (unsigned n = 1; n <= 6; ++n) {
            line_put_bytes(kText, 3 * n);
            line_put_repeated(' ', 20 - 3 * n);
        }
        // Keeps the line buffer observable, so the writes into it are not dropped.
        benchmark::DoNotOptimize(g_print.line.bytes);
    }
}

void BM_menu_path_label(benchmark::State& state) {
    const Loaded kds(state, kFull);
    set_db_ptr(kds.get());
    text_tables_setup();
    uint8_t label[kMenuLabelLimit + 1];
    for (auto _ : state) benchmark::DoNotOptimize(menu_path_label(1211, kNoAnchor, label, kMenuLabelLimit));
}

void BM_item_header_steps(benchmark::State& state) {
    const Loaded kds(state, kFull);
    set_db_ptr(kds.get());
    uint16_t item = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(item_header_steps(item, 0));
        // Wraps to item 0 after the last of the kItemCount items.
        item = uint16_t((item + 1) % kItemCount);
    }
}

// Each printout benchmark runs once with argument 0 and once with 1, reported in milliseconds.
BENCHMARK(BM_PrintKDS)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintDeltaKDS)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadKdsFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_db_rddtb);
BENCHMARK(BM_text_get);
BENCHMARK(BM_print_field_call_number);
BENCHMARK(BM_line_runs);
BENCHMARK(BM_menu_path_label);
BENCHMARK(BM_item_header_steps);

}  // namespace

BENCHMARK_MAIN();
