/* Embedding the print library in a C host: loads two KDS files through the database access
 * library, prints the first (main and short script) and the difference of the two, and checks
 * every result as a host must.
 *
 *   embed OLD.kds NEW.kds OUTDIR     writes OUTDIR/main.txt, short.txt and diff.txt; exit 0 when
 *                                    all is well, 1 when something failed (with a message)
 *
 * Build it against an installed kdsprint:
 *   cc embed.c $(pkg-config --cflags --libs kdsprint) -o embed
 * or with CMake, as examples/CMakeLists.txt does (find_package(kdsprint CONFIG)). */
#include <stdio.h>
#include <string.h>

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

/* Whether the file holds text (a fixed number of bytes from its start is enough here). */
static int file_contains(const char* path, const char* text) {
    static char buffer[1 << 20];
    FILE* f = fopen(path, "rb");
    size_t n;
    if (f == NULL) return 0;
    n = fread(buffer, 1, sizeof buffer - 1, f);
    fclose(f);
    buffer[n] = '\0';
    /* A printout holds no NUL bytes: strstr sees all of it. */
    return strstr(buffer, text) != NULL;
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

    /* Mode 0: the main script; mode 1: the short script. Both return 1 when the file is written. */
    check(PrintKDS(0, old_kds, main_out) == 1, "PrintKDS mode 0 returns 1");
    check(PrintKDS(1, old_kds, short_out) == 1, "PrintKDS mode 1 returns 1");
    check(file_size(short_out) > 0 && file_size(short_out) < file_size(main_out),
          "the short printout is shorter than the main one");
    check(file_contains(main_out, "Acme Trading"), "the main printout shows the system name");

    /* The difference printout: the second name dates the second KDS (NULL would date it now). */
    check(PrintDeltaKDS(0, old_kds, new_kds, argv[1], argv[2], diff_out) == 1, "PrintDeltaKDS returns 1");
    check(file_contains(diff_out, "Sales manager"), "the difference printout shows the renamed station");
    check(!file_contains(diff_out, "Reception"), "the difference printout leaves out what did not change");

    /* A file that cannot be created is reported by the result, not by a crash. */
    check(PrintKDS(0, old_kds, "/nonexistent-folder/printout.txt") == 0,
          "PrintKDS returns 0 when the output file cannot be created");

    dtb_close(old_kds);
    dtb_close(new_kds);
    return failures == 0 ? 0 : 1;
}
