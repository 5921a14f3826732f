/*
 * Defines the one print state: no output file open, the plain database read installed, and an
 * empty line, cursor and marks.
 */
#include "print/print_state.h"

PrintState g_print = {.line = {},
                      .cursor = {},
                      .keyed_position = 0,
                      .marks = {},
                      .read = db_rddtb,
                      .out = kClosedOutput,
                      .languages = {},
                      .system_type = 0,
                      .record = {},
                      .amount = {},
                      .keyed = {}};
