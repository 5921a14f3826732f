/* Print library of the PBX management tool: printout and difference printout of a KDS. */
#ifndef KDSPRINT_H
#define KDSPRINT_H

/* C declarations keep the C layout. */
/* clang-format off */
#ifdef __cplusplus
extern "C" {
#endif

/* Writes the printout of one KDS into file_name; mode 1 prints the short script.
   Returns 1 when done, 0 when the output file cannot be created or written. */
int PrintKDS(int mode, void *kds, const char *file_name);

/* Writes into out_name what kds2 shows new or changed against kds1, under a title that names
   and dates both files (name2 may be null: the second KDS is then dated now).
   Returns 1 when done, 0 when memory or the output file fails. */
int PrintDeltaKDS(int mode, void *kds1, void *kds2, const char *name1, const char *name2, const char *out_name);

/* Writes into out_name, under the same title as PrintDeltaKDS, every entry whose line differs
   between the printouts of kds1 and kds2, both ways: a changed entry as its old line marked "- "
   followed by its new line marked "+ ", an entry only kds2 has marked "+ ", an entry only kds1 has
   marked "- ", each group after its heading lines indented by two blanks. Lines end as kds2 says.
   Returns 1 when done, 0 when memory or the output file fails. */
int PrintChangesKDS(int mode, void *kds1, void *kds2, const char *name1, const char *name2, const char *out_name);

/* How many entries a changes printout wrote of each kind. */
typedef struct KdsChangeCounts {
    unsigned changed; /* a "- " line and a "+ " line */
    unsigned added;   /* a "+ " line alone */
    unsigned removed; /* a "- " line alone */
} KdsChangeCounts;

/* PrintChangesKDS that also fills counts (when not null) with what it wrote. */
int PrintChangesKDSCounted(int mode, void *kds1, void *kds2, const char *name1, const char *name2,
                           const char *out_name, KdsChangeCounts *counts);

/* clang-format on */
#ifdef __cplusplus
}
#endif

#endif
