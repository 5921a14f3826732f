// Files by their UTF-8 names through the wide-character functions, every one in binary mode.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "platform/platform.h"
#include "platform/windows/windows.h"

namespace platform {

// Two passes: the call with no buffer returns the count of UTF-16 units, and the second fills a
// string of exactly that size. The length is passed explicitly, so no terminating zero is added.
// Empty input returns first because the conversion rejects a zero length.
std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

// The same two passes toward UTF-8, counting bytes instead of UTF-16 units.
std::string utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Several Windows codes share one errno, e.g. sharing and lock violations both read as EACCES; any
// unlisted code, such as ERROR_NOT_READY, becomes EIO.
void set_errno(unsigned long error) {
    struct Mapped {
        unsigned long error;
        int errno_value;
    };
    static constexpr Mapped kErrors[] = {
        {ERROR_FILE_NOT_FOUND, ENOENT},    {ERROR_PATH_NOT_FOUND, ENOENT},
        {ERROR_INVALID_NAME, ENOENT},      {ERROR_BAD_PATHNAME, ENOENT},
        {ERROR_ACCESS_DENIED, EACCES},     {ERROR_SHARING_VIOLATION, EACCES},
        {ERROR_LOCK_VIOLATION, EACCES},    {ERROR_WRITE_PROTECT, EROFS},
        {ERROR_FILE_EXISTS, EEXIST},       {ERROR_ALREADY_EXISTS, EEXIST},
        {ERROR_DISK_FULL, ENOSPC},         {ERROR_HANDLE_DISK_FULL, ENOSPC},
        {ERROR_NOT_ENOUGH_MEMORY, ENOMEM}, {ERROR_OUTOFMEMORY, ENOMEM},
        {ERROR_DIRECTORY, ENOTDIR},        {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
        {ERROR_BROKEN_PIPE, EPIPE},        {ERROR_NO_DATA, EPIPE},
        {ERROR_INVALID_HANDLE, EBADF},     {ERROR_NOT_SAME_DEVICE, EXDEV},
        {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    };
    for (const Mapped& m : kErrors)
        if (m.error == error) {
            errno = m.errno_value;
            return;
        }
    errno = EIO;
}

int create_output(const char* path) {
    // Shared for deleting too: the command holds its temporary file open while the library writes it.
    const HANDLE file =
        CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        set_errno(GetLastError());
        return -1;
    }
    // The descriptor takes over the handle, so _close later closes both; only if no descriptor is
    // made is the handle closed here.
    const int fd = _open_osfhandle(intptr_t(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) CloseHandle(file);
    return fd;
}

bool write_all(int fd, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        // _write takes an unsigned count and returns int, so one call asks for at most INT_MAX
        // bytes: 3,000,000,000 bytes go as 2,147,483,647 and then 852,516,353.
        const unsigned part = count < INT_MAX ? unsigned(count) : unsigned(INT_MAX);
        const int n = _write(fd, bytes, part);
        // Short writes just advance the loop; an error or zero bytes ends it with false, leaving
        // the earlier bytes in the file.
        if (n <= 0) return false;
        bytes += n;
        count -= size_t(n);
    }
    return true;
}

int close_output(int fd) { return _close(fd); }

FILE* open_file(const char* path, const char* mode) {
    std::wstring wide_mode = wide(mode);
    // "r" becomes "rb" and "w+" becomes "w+b"; a mode that already holds b is left as it is.
    if (wide_mode.find(L'b') == std::wstring::npos) wide_mode += L'b';
    return _wfopen(wide(path).c_str(), wide_mode.c_str());
}

bool modified_time(const char* path, time_t& when) {
    struct _stat64 info = {};
    // when is left untouched if the file cannot be queried.
    if (_wstat64(wide(path).c_str(), &info) != 0) return false;
    when = time_t(info.st_mtime);
    return true;
}

bool local_time(time_t when, std::tm& local) { return localtime_s(&local, &when) == 0; }

}  // namespace platform
