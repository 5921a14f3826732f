// The printout behind the exported entry point PrintKDS.
#pragma once

int print_kds(int mode, void* kds, const char* file_name);
