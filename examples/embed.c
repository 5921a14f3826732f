/* Embedding the print library in a C host: loads two KDS files through the database access
 * library, prints the first (main and short script) and the difference of the two, checks every
 * result as a host must, and reports what the library found.
 *
 *   embed OLD.kds NEW.kds OUTDIR     writes OUTDIR/main.txt, short.txt and diff.txt and reports
 *                                    their sizes and what the difference printout counted; exit 0
 *                                    when every call did its part, 1 when one failed (with a message)
 *
 * Build it against an installed kdsprint:
 *   cc embed.c $(pkg-config --cflags --libs kdsprint) -o embed
 * or with CMake, as examples/CMakeLists.txt does (find_package(kdsprint CONFIG)). */
#include <stdio.h>

#include "dtblib.h"
#include "kdsprint.h"

static int failures = 0;

static void check(int ok, const char* what) {
    printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

/* The size of a file, or -1 when it cannot be opened. */
static long file_size(const char* path) {
    FILE* f = fopen(path, "rb");
    long size;
    if (f == NULL) return -1;
    size = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
    fclose(f);
    return size;
}

/* The lines of a file (its line ends), or -1 when it cannot be opened. */
static long file_lines(const char* path) {
    FILE* f = fopen(path, "rb");
    long lines = 0;
    int c;
    if (f == NULL) return -1;
    while ((c = getc(f)) != EOF) lines += c == '\n';
    fclose(f);
    return lines;
}

static void report_file(const char* what, const char* path) {
    printf("%s: %s, %ld bytes, %ld lines\n", what, path, file_size(path), file_lines(path));
}

static void* open_kds(const char* path) {
    char error[512];
    void* kds = dtb_open(path, error, sizeof error);
    if (kds == NULL) fprintf(stderr, "embed: %s\n", error);
    return kds;
}

int main(int argc, char** argv) {
    char main_out[4096], short_out[4096], diff_out[4096];
    void *old_kds, *new_kds;
    KdsChangeCounts counts = {0, 0, 0};
    if (argc != 4) {
        fprintf(stderr, "usage: embed OLD.kds NEW.kds OUTDIR\n");
        return 2;
    }
    snprintf(main_out, sizeof main_out, "%s/main.txt", argv[3]);
    snprintf(short_out, sizeof short_out, "%s/short.txt", argv[3]);
    snprintf(diff_out, sizeof diff_out, "%s/diff.txt", argv[3]);

    old_kds = open_kds(argv[1]);
    new_kds = open_kds(argv[2]);
    if (old_kds == NULL || new_kds == NULL) {
        dtb_close(old_kds);
        dtb_close(new_kds);
        return 1;
    }

    printf("language of %s: %d\n", argv[1], KdsLanguage(old_kds));

    /* Mode 0: the main script; mode 1: the short script. Both return 1 when the file is written. */
    check(PrintKDS(0, old_kds, main_out) == 1, "PrintKDS mode 0 returns 1");
    check(PrintKDS(1, old_kds, short_out) == 1, "PrintKDS mode 1 returns 1");
    check(file_size(main_out) > 0 && file_size(short_out) > 0, "both printouts hold text");
    report_file("main printout", main_out);
    report_file("short printout", short_out);

    /* The difference printout, as PrintDeltaKDS writes it (null options), with what it counted.
       The second name dates the second KDS (NULL would date it now). */
    check(PrintDeltaKDSWith(0, old_kds, new_kds, argv[1], argv[2], diff_out, NULL, &counts) == 1,
          "PrintDeltaKDSWith returns 1");
    report_file("difference printout", diff_out);
    if (counts.changed + counts.added + counts.removed == 0) {
        printf("the two KDS print the same\n");
    } else {
        printf("entries: %u changed, %u only in %s, %u only in %s\n", counts.changed, counts.added, argv[2],
               counts.removed, argv[1]);
    }

    /* A file that cannot be created is reported by the result, not by a crash. */
    check(PrintKDS(0, old_kds, "/nonexistent-folder/printout.txt") == 0,
          "PrintKDS returns 0 when the output file cannot be created");

    dtb_close(old_kds);
    dtb_close(new_kds);
    return failures == 0 ? 0 : 1;
}
