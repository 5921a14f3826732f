/*
 * Prints a KDS to the named file line by line and returns 1 only if opening, every write and
 * closing succeed.
 */
#include "print/printout.h"

#include "external/dtb.h"
#include "print/output.h"
#include "print/run.h"

int print_kds(int mode, void* kds, const char* file_name) {
    if (file_name == nullptr || !out_open(file_name)) return 0;
    set_db_ptr(kds);
    script_setup(mode);
    run_script([] {
        out_put_line();
        return true;
    });
    return out_close() ? 1 : 0;
}
