/* Database access library stand-in: the operations a host uses to load and release a KDS. */
#ifndef DTBLIB_H
#define DTBLIB_H

#include <stddef.h>

/* C declarations keep the C layout. */
/* clang-format off */
#ifdef __cplusplus
extern "C" {
#endif

/* Loads a KDS text file. On failure returns null and writes one line "PATH:LINE: what is wrong"
   (NUL-terminated, cut to error_size) into error. */
void *dtb_open(const char *path, char *error, size_t error_size);
/* The same from text in memory; name stands for the path in messages. */
void *dtb_parse(const char *text, size_t size, const char *name, char *error, size_t error_size);
void dtb_close(void *kds);

/* What a loaded KDS holds, for summaries. */
struct dtb_counts {
    size_t records, keyed_records, devices, ports, phyports;
    unsigned country;
};
void dtb_count(const void *kds, struct dtb_counts *counts);

/* clang-format on */
#ifdef __cplusplus
}
#endif

#endif
