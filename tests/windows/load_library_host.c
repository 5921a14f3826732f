/* A host as the management tool is one: kdsprint.dll and dtblib.dll loaded at run time from beside
   the program, the entry points found by name. It prints the sample, compares the printout with the
   golden file byte for byte, prints the change against the changed sample and shows the printout's
   first lines.
     load_library_host SAMPLE.kds CHANGED.kds GOLDEN.txt OUT_FOLDER */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* These types must match the exports' real signatures, since each call goes through a cast
   pointer. */
typedef int (*PrintKDSFn)(int mode, void* kds, const char* file_name);
typedef int (*PrintDeltaKDSFn)(int mode, void* kds1, void* kds2, const char* name1, const char* name2,
                               const char* out_name);
typedef void* (*DtbOpenFn)(const char* path, char* error, size_t error_size);
typedef void (*DtbCloseFn)(void* kds);
/* GetProcAddress yields a generic function pointer; each lookup casts it to its own typed pointer. */
typedef void (*AnyFn)(void);

/* Reports the missing name with GetLastError and returns null, so main can check all four lookups
   at once. */
static AnyFn find(HMODULE module, const char* name) {
    AnyFn f = (AnyFn)GetProcAddress(module, name);
    if (f == NULL) fprintf(stderr, "GetProcAddress(%s) failed: error %lu\n", name, GetLastError());
    return f;
}

/* The whole file, malloc'ed; null when it cannot be read. */
static char* read_file(const char* path, long* size) {
    FILE* f = fopen(path, "rb");
    char* bytes = NULL;
    if (f == NULL) return NULL;
    /* The chain stops at the first failing step; bytes is freed only on a short read, since an
       earlier failure leaves it null. One extra byte is allocated for the terminator. */
    if (fseek(f, 0, SEEK_END) == 0 && (*size = ftell(f)) >= 0 && fseek(f, 0, SEEK_SET) == 0 &&
        (bytes = malloc((size_t)*size + 1)) != NULL && fread(bytes, 1, (size_t)*size, f) != (size_t)*size) {
        free(bytes);
        bytes = NULL;
    }
    fclose(f);
    /* The terminator lets strstr search the difference printout below. */
    if (bytes != NULL) bytes[*size] = '\0';
    return bytes;
}

static int fail(const char* what) {
    fprintf(stderr, "load_library_host: %s\n", what);
    return 1;
}

int main(int argc, char** argv) {
    /* error is handed to dtb_open with its size and is what fail prints when an open returns null. */
    char error[512] = "", out[MAX_PATH], diff_out[MAX_PATH];
    long printed_size = 0, golden_size = 0, diff_size = 0;
    if (argc != 5) return fail("usage: load_library_host SAMPLE.kds CHANGED.kds GOLDEN.txt OUT_FOLDER");
    /* A bare DLL name makes LoadLibraryW search the application's directory first, which is how
       the libraries beside the program are found. */
    HMODULE printer = LoadLibraryW(L"kdsprint.dll"), database = LoadLibraryW(L"dtblib.dll");
    if (printer == NULL || database == NULL) return fail("LoadLibraryW of kdsprint.dll or dtblib.dll failed");
    PrintKDSFn print = (PrintKDSFn)find(printer, "PrintKDS");
    PrintDeltaKDSFn print_delta = (PrintDeltaKDSFn)find(printer, "PrintDeltaKDS");
    DtbOpenFn dtb_open = (DtbOpenFn)find(database, "dtb_open");
    DtbCloseFn dtb_close = (DtbCloseFn)find(database, "dtb_close");
    if (print == NULL || print_delta == NULL || dtb_open == NULL || dtb_close == NULL)
        return fail("an entry point is missing");

    void* kds = dtb_open(argv[1], error, sizeof error);
    /* The changed sample is opened only if the first open succeeded, so one null check covers
       both, and error holds the message of whichever open failed. */
    void* changed = kds != NULL ? dtb_open(argv[2], error, sizeof error) : NULL;
    if (changed == NULL) return fail(error);
    /* snprintf truncates paths longer than MAX_PATH instead of overrunning out. */
    snprintf(out, sizeof out, "%s/sample.txt", argv[4]);
    snprintf(diff_out, sizeof diff_out, "%s/sample-diff.txt", argv[4]);
    /* Both print entry points return 1 on success; any other value counts as failure. */
    if (print(0, kds, out) != 1) return fail("PrintKDS returned 0");
    if (print_delta(0, kds, changed, argv[1], argv[2], diff_out) != 1)
        return fail("PrintDeltaKDS returned 0");
    /* Both databases are closed before the printouts are read back, since only the files are
       needed from here on. */
    dtb_close(changed);
    dtb_close(kds);

    char *printed = read_file(out, &printed_size), *golden = read_file(argv[3], &golden_size);
    char* diff = read_file(diff_out, &diff_size);
    if (printed == NULL || golden == NULL || diff == NULL) return fail("cannot read the printouts back");
    /* Sizes are compared first, so memcmp never reads past the shorter buffer. */
    if (printed_size != golden_size || memcmp(printed, golden, (size_t)golden_size) != 0)
        return fail("the printout differs from the golden file");
    /* The changed sample renames a station to "Sales manager", so its difference printout must
       contain that text. */
    if (strstr(diff, "Sales manager") == NULL)
        return fail("the difference printout lacks the renamed station");
    /* At most the first 400 bytes of the printout are echoed. */
    fwrite(printed, 1, (size_t)(printed_size < 400 ? printed_size : 400), stdout);
    printf("\n... %ld bytes as the golden file; difference printout %ld bytes\n", printed_size, diff_size);
    free(printed);
    free(golden);
    free(diff);
    /* Libraries are freed in the reverse order of loading. */
    FreeLibrary(database);
    FreeLibrary(printer);
    return 0;
}
