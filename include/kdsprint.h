/* Print library of the PBX management tool: printout and difference printout of a KDS. */
#ifndef KDSPRINT_H
#define KDSPRINT_H

/* The ABI: plain C functions (extern "C") in the platform's default calling convention, cdecl on
   x86 and the one convention of x86-64 (kdsprint.dll on Windows, libkdsprint.so on Linux). File
   names are UTF-8 on every platform; on Windows the library opens them through the wide-character
   functions. Memory the library allocates is released by the library: a host frees nothing it is
   handed, and each pointer stays valid as long as its function says. */

/* C declarations keep the C layout. */
/* clang-format off */
#ifdef __cplusplus
extern "C" {
#endif

/* One printout at a time per process: every entry point takes a process-wide busy flag. A call
   made while another printout or walk runs (in another thread, or from a walk's visit) returns 0
   at once, creates and writes no file, and sets errno to EBUSY; the host may call again later.
   Calls one after another, from any thread, need nothing more. The entry points are not
   re-entrant: the busy flag is what keeps a second call out, not a second set of state.

   A printout reads its KDS through the database library, which reads one selected KDS at a time
   for the whole process: every call selects the KDS it prints (a difference printout each of its
   two in turn) and leaves the last one selected. A host that reads the database library itself
   selects its own KDS again afterwards. A KDS stays loaded and unchanged (no dtb_close, no
   dtb_set_language) while a printout reads it.

   On a return of 0, errno tells why: the error of the system call that failed on the output file
   (open, write or close), ENOMEM when memory fails, EBUSY as above; a null file name leaves
   errno as it was. A call that returns 1 (or a walk that visit stopped) leaves errno as it was:
   an input name that cannot be dated (a file that does not exist) is shown undated, no fault. A call that fails after it has created its output file leaves that file with
   what was written before the failure; the host removes it when it wants none. A call that
   cannot create the file leaves none. No exception leaves this library. */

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

/* What PrintDeltaKDSWith writes; a zeroed struct (or null) asks for what PrintDeltaKDS writes. */
enum KdsDeltaView { KDS_DELTA_EXACT = 0, KDS_DELTA_BOTH = 1 };
typedef struct KdsDeltaOptions {
    int view;           /* KDS_DELTA_EXACT: as PrintDeltaKDS; KDS_DELTA_BOTH: as PrintChangesKDS */
    const char *label1; /* shown in the title in place of name1 when not null; name1 still dates it */
    const char *label2; /* the same for name2 */
    int mark;           /* both ways: under each "- "/"+ " pair a line with '^' under its changed cells */
    int color;          /* both ways: terminal colours (ANSI): "- " lines red, "+ " lines green, the
                           changed cells of a pair in reverse video */
} KdsDeltaOptions;

/* The difference printout as options say. counts (when not null) receives what the printout
   found: both ways as PrintChangesKDSCounted; in the exact view, changed counts the entries whose
   lines differ, added those only kds2 prints and removed those only kds1 prints. All zero: the
   two KDS print the same. Returns as PrintDeltaKDS. */
int PrintDeltaKDSWith(int mode, void *kds1, void *kds2, const char *name1, const char *name2,
                      const char *out_name, const KdsDeltaOptions *options, KdsChangeCounts *counts);

/* The typed walk: the printout as data, one call per item line.

   WalkKDS runs the same print script as PrintKDS, writes no file, and hands every item line to
   visit in printout order: the lines' bytes concatenated are exactly the bytes PrintKDS writes for
   the same mode and KDS. Every pointer in a KdsLine (and its cells and headings) is valid during
   that call of visit only. Texts are code-page bytes of the printout's language (KdsLine.language,
   0..26 as in table 10: 0 German ... 17 Russian (Windows-1251) ... 21 Chinese (GBK) ... 26 Catalan);
   the strings are NUL-terminated, the line and heading bytes are counted and not terminated.

   Lines:
   - KDS_LINE_OTHER: the printout's first empty line (its leading line end, a line of its own), and
     every line whose body prints no value: empty lines, titles that no list follows.
   - KDS_LINE_HEADING: a heading line of a list (its title, its column titles, the line of menu
     paths): the lines that the difference printout repeats above a changed entry.
   - KDS_LINE_ENTRY: one entry of a list: a station, a trunk, a port, a slot, a numbered row.
   - KDS_LINE_SETTING: a single setting, titled on its own line ("Music on hold [1134]  On").
   One item line may hold several physical lines (an entry and the empty line after its list): all
   of its bytes are in KdsLine.bytes, line ends included.

   Cells of an entry or a setting line: the line from its first printed byte is cut where each value
   begins; a cell reaches to the next cell or to the end of its physical line (width), and its text
   is its bytes without the trailing blanks (an absent value: "" or its run of "-").
   - KDS_CELL_KEY: what the line prints to name the entry (the call number of a station, the slot
     and port "0102" of a port, the number "01" of a numbered row) or a fixed label before a value.
   - KDS_CELL_VALUE: a value from the KDS.
   Which header belongs to which cell:
   - Entries: the column titles and menu paths are those of the heading lines above the list. A
     title or a path covers the columns from where it starts to where the next one on its line
     starts (the last one: to the end of the line); a cell takes the title and the path covering
     its start column, from the lowest heading line that has one there. So a value indented under
     its title, or a value wider than its title's column, keeps that title as long as it starts
     under it. Numbered column titles ("1 2 3 ... 16" above the flags of a station, the digits of
     the numbering plan rows) are titles like the others: each covers the value starting under it.
     A path printed beside a list's title ("Interface [32511]") covers the whole width of the list,
     unless a lower heading line gives a column its own.
   - Settings: the titles of the line itself go to its value cells in order; a cell past the last
     title takes the last title. A cell's path is its title's path, else the line's last path.
   - Entries whose row holds two entries (two numbered columns side by side) give each its key
     cell and its value cell.

   Entities: what the entry index of a list counts.
   - KDS_ENTITY_NONE: a setting, a heading, any line that is no list entry.
   - KDS_ENTITY_STATION: lists with a row per station; entity is its call number as printed ("" for
     a station without one), entity_index the station (0..375).
   - KDS_ENTITY_GROUP: lists with a row per entry of the station numbers from 436 on (the hunt
     groups): entity is its call number as printed, entity_index its station number (436 on). The
     second line of a group whose row takes two lines repeats it.
   - KDS_ENTITY_TRUNK: lists with a row per trunk port; entity is the slot and port as printed
     ("0102"), entity_index the trunk number (0..59).
   - KDS_ENTITY_PORT: lists with a row per port of a module; entity is the slot and port as printed,
     entity_index the slot * 100 + port (0-based).
   - KDS_ENTITY_SLOT: the list of slots; entity is the slot as printed, entity_index the slot.
   - KDS_ENTITY_ROW: any other numbered list (charge factors, numbering plan rows, speed dialing...):
     entity is the number the row prints first ("01", "000") or "", entity_index the entry index. */
enum KdsLineKind { KDS_LINE_OTHER = 0, KDS_LINE_HEADING = 1, KDS_LINE_ENTRY = 2, KDS_LINE_SETTING = 3 };
enum KdsEntityKind {
    KDS_ENTITY_NONE = 0,
    KDS_ENTITY_STATION = 1,
    KDS_ENTITY_TRUNK = 2,
    KDS_ENTITY_PORT = 3,
    KDS_ENTITY_SLOT = 4,
    KDS_ENTITY_ROW = 5,
    KDS_ENTITY_GROUP = 6
};
enum KdsCellKind { KDS_CELL_VALUE = 0, KDS_CELL_KEY = 1 };

/* One cell of an entry or setting line. */
typedef struct KdsCell {
    int kind;                      /* KDS_CELL_VALUE or KDS_CELL_KEY */
    const char *title;             /* its column title as printed, or "" */
    const char *menu_path;         /* the digits of its menu path without brackets ("1412"), or "" */
    const char *const *menu_names; /* the names of the menus of that path, top level first */
    unsigned menu_depth;           /* entries of menu_names; 0 when there is no path */
    unsigned offset;               /* where the cell starts in KdsLine.bytes */
    unsigned column;               /* where it starts in its physical line, 0 first */
    unsigned width;                /* columns to the next cell or to the end of its physical line */
    const char *text;              /* the cell's bytes as printed, trailing blanks left out */
    unsigned text_size;
    const char *value;             /* what the setting holds, without the marks of its absence: text
                                      without leading blanks; "" where it is only blanks and "-";
                                      digits without the "-" of their unused places ("12--": "12") */
    unsigned long long stored;     /* a digest of the KDS records the value was read from (table,
                                      indexes and bytes): equal digests, the same stored value,
                                      whatever language prints it; 0 for a key and for a value the
                                      line prints without reading a record (compare its text) */
} KdsCell;

/* A column title or a menu path that the header of an item line prints: heading lines, and
   settings that print their own title. The views take titles, paths and section names from these,
   never from the printed bytes. */
enum KdsSpanKind {
    KDS_SPAN_TITLE = 0,  /* a title ("Call waiting"), or a number ("1" ... "16") when numbered */
    KDS_SPAN_PATH = 1    /* a menu path's label ("[1412]"), with the blanks that pad its column */
};
typedef struct KdsSpan {
    int kind;                      /* KdsSpanKind */
    int numbered;                  /* titles: a numbered column ("1" ... "16", a plan's digits) */
    int whole_line;                /* paths: printed beside a title, it stands for its whole physical
                                      line rather than for the columns from where it starts */
    unsigned offset;               /* where it starts in KdsLine.bytes */
    unsigned row;                  /* its physical line within the item line, 0 first */
    unsigned column;               /* where it starts in its physical line */
    unsigned size;                 /* its bytes as printed, padding included */
    const char *text;              /* titles: as printed without blanks around; paths: "" */
    const char *menu_path;         /* paths: its digits ("1412"); titles: "" */
    const char *const *menu_names; /* paths: the names of its menus, top level first */
    unsigned menu_depth;           /* entries of menu_names */
} KdsSpan;

/* Bytes of one line as printed, line ends included. */
typedef struct KdsText {
    const char *bytes;
    unsigned size;
} KdsText;

/* One item line of the printout. */
typedef struct KdsLine {
    int kind;                 /* KdsLineKind */
    unsigned position;        /* entry of the print script, 0 first */
    unsigned item;            /* print item, 0..374 */
    unsigned index;           /* entry index of the item's list, as the line was printed */
    int entity_kind;          /* KdsEntityKind */
    const char *entity;       /* the entity's number as printed, or "" */
    unsigned entity_index;    /* station, trunk, port, slot or entry index; 0 for none */
    int language;             /* 0..26: the language (and code page) of every text */
    const char *bytes;        /* exactly what PrintKDS writes for this line */
    unsigned size;
    const KdsText *headings;  /* entries and headings: the heading lines of their list above them */
    unsigned heading_count;
    const KdsCell *cells;     /* entries and settings: the line's cells, left to right */
    unsigned cell_count;
    int has_values;           /* some value cell holds more than blanks and "-" */
    const KdsSpan *spans;     /* the titles and menu paths the line's own header printed, in order */
    unsigned span_count;
    const char *line_end;     /* "\r\n" or "\n": how the printout ends its lines */
    const char *entity_name;  /* stations and groups: the name the KDS gives it (table 55), without
                                 trailing blanks; "" for none and for other entities */
} KdsLine;

/* Returns non-zero to stop the walk. */
typedef int (*KdsVisit)(void *user, const KdsLine *line);

/* Walks the printout of kds (mode 1: the short script), calling visit(user, line) for every item
   line in order. Returns 1 when every line was visited, 0 when visit stopped the walk or is null.
   It takes the busy flag as every entry point does: a call into the library from visit returns 0
   with EBUSY. */
int WalkKDS(int mode, void *kds, KdsVisit visit, void *user);

/* The languages of the texts: numbers 0 to KDS_LANGUAGE_COUNT - 1, as entry 0 of table 10 holds them. */
#define KDS_LANGUAGE_COUNT 27

/* The language the printouts of kds are in: the number entry 0 of table 10 holds, or 0 when the
   KDS has none or one without texts. Selects kds like a printout; returns -1 with errno EBUSY
   while another printout runs. */
int KdsLanguage(void *kds);

/* Text id of language as the printouts use it: code-page bytes, NUL-terminated, "" for an id
   without a text; null for a language above the last or an id past the last. */
const char *KdsLanguageText(int language, unsigned id);

/* What the printout makes of one record, for a checker that warns before anyone prints
   (kdsprint check): a value the printout leaves blank, a station named that has no call number,
   a name wider than its column, and a station's call number, to find one used twice. */
typedef struct KdsRecordFacts {
    int shown;                     /* 1: kds holds the record and the printout shows its table as a
                                      value, a name or a call number; 0: nothing below is filled */
    unsigned value;                /* its first 16-bit field */
    int unlisted;                  /* 1: value is none of choices: the printout leaves it blank */
    unsigned choice_count;         /* the values the printout names a text for; 0 for a number */
    unsigned short choices[255];
    unsigned station;              /* the station or group whose call number the printout shows
                                      for the record, or 0xFFFF for none */
    int station_unnumbered;        /* 1: that station has no call number: its cell stays blank */
    char call_number[2 * 256 + 1]; /* a station's own call number (table 56) as printed; else "" */
    int name_of;                   /* KDS_ENTITY_STATION: the record is the name of station index1,
                                      printed in a column of its own; KDS_ENTITY_NONE: no name */
    unsigned name_length;          /* its characters as printed */
    unsigned name_width;           /* its column's width: a longer name moves the columns after it */
} KdsRecordFacts;

/* Fills facts for the record of table at index1, index2 (0xFFFF for the index '-') of kds.
   Returns 1, or 0 for a null kds or facts or an index above 0xFFFF (errno EINVAL), and while
   another printout runs (errno EBUSY). Selects kds like a printout. */
int KdsRecordFactsOf(void *kds, unsigned table, unsigned index1, unsigned index2, KdsRecordFacts *facts);

/* clang-format on */
#ifdef __cplusplus
}
#endif

#endif
