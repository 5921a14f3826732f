#include "print/print_state.h"

PrintState g_print = {.line = {},
                      .cursor = {},
                      .keyed_position = 0,
                      .out = {.fd = -1, .buffer = nullptr, .fill = 0, .failed = false},
                      .languages = {},
                      .system_type = 0,
                      .record = {},
                      .amount = {},
                      .keyed = {}};
