/* Database access library stand-in: the operations a host uses to load and release a KDS. */
#ifndef DTBLIB_H
#define DTBLIB_H

#include <stddef.h>

/* Threads: loads of different KDS may run at the same time, and so may dtb_count and dtb_warning on a
   loaded one. A KDS is closed or changed (dtb_close, dtb_set_language) only while nothing else
   uses it, no printout of it either. The library reads one selected KDS for the whole process;
   the print library selects the KDS it prints at each call (see kdsprint.h).
   A failed load says why in error only: errno is then not defined. */

/* C declarations keep the C layout. */
/* clang-format off */
#ifdef __cplusplus
extern "C" {
#endif

/* The largest KDS text file: 2 GiB, far above any installation's few megabytes. */
#define DTB_MAX_KDS_SIZE ((size_t)1 << 31)

/* Loads a KDS text file. On failure returns null and writes one line "PATH:LINE: what is wrong"
   (NUL-terminated, cut to error_size) into error; "PATH: file too large" for a file above
   DTB_MAX_KDS_SIZE, refused before it is read whole (a regular file before its first byte), and
   "PATH: out of memory" when memory runs out. A line of more than 65536 bytes (its line end not
   counted) is far longer than any statement: the load fails at it, and dtb_open stops reading
   there; text with a NUL byte is no KDS text file (a binary file) and fails at its line. A failed load holds no memory and leaves nothing
   behind; no call of this library throws. Loads of different KDS may run in several threads. */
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

/* The n-th warning of the load, one line "PATH:LINE: warning: ..." in the order of the file; null
   past the last. Warnings do not stop a load: text that looks like UTF-8 in a KDS without
   'charset utf-8' (at most ten), a language above the last one the texts have. */
const char *dtb_warning(const void *kds, size_t n);

/* dtb_parse, then dtb_set_language(language), with the text of str: and bytes: tokens stored in
   the code page of that language: the same letters, a letter that code page lacks as '?' with one
   warning for its line (for the first ten such lines; one more warning counts the others). A file with 'charset utf-8' stores its UTF-8 text there directly; any other
   is converted from the code page of its own language. Escapes (\xNN) stay the bytes they are. */
void *dtb_parse_in(const char *text, size_t size, const char *name, unsigned language, char *error,
                   size_t error_size);

/* Checks KDS text: loads it as dtb_parse does, but goes on after a fault. report(user, line) gets
   every error ("PATH:LINE: what is wrong", up to max_errors of them, then one more that says the
   check stops) and every warning ("PATH:LINE: warning: ..."), in the order of their lines; errors
   (when not null) gets the number of error lines. Returns the KDS of every statement without a
   fault: the KDS itself when errors is 0. Null when the check stopped at max_errors. */
typedef void (*dtb_report)(void *user, const char *line);
void *dtb_check(const char *text, size_t size, const char *name, size_t max_errors, dtb_report report,
                void *user, size_t *errors);

/* Host operation: entry 0 of table 10 reads as language (its first byte) from now on, as when the
   management tool prints a KDS in another language; a KDS without that entry gains it. Returns 1,
   or 0 for a null KDS or a language above 255. */
int dtb_set_language(void *kds, unsigned language);

/* clang-format on */
#ifdef __cplusplus
}
#endif

#endif
