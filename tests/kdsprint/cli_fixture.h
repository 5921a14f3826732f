// Runs the kdsprint command in a folder of its own (also its TMPDIR), as a script or a shell would:
// standard output to a file, a device or a pipe nobody reads, with a file size limit or an ignored
// SIGPIPE.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_kds.h"

struct Result {
    int status;  // -1 when a signal ended the command
    int signal;  // the signal that ended it, else 0
    std::string out, err;
};

struct RunSetup {
    std::string cwd;              // empty: the test's folder
    std::string in;               // standard input; empty: /dev/null
    std::string out;              // standard output; empty: a file the result reads
    bool closed_pipe = false;     // standard output: a pipe whose reader has gone
    bool ignore_sigpipe = false;  // as a parent that ignores SIGPIPE passes it on
    long file_size_limit = -1;    // bytes; -1: none
    long memory_limit = -1;       // bytes of address space; -1: none
    bool closed_stdout = false;   // standard output not open at all
};

class Cli : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kdsprint-cli-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    static std::string sample_text() {
        return read_file(std::string(KDSPRINT_SOURCE) + "/examples/sample.kds");
    }
    // The sample with its text stored as written, so that copies in other languages load alike.
    static std::string sample_as_written() {
        std::string text = sample_text();
        const size_t at = text.find("\ncharset utf-8\n");
        return at == std::string::npos ? text : text.erase(at, 14);
    }

    // The files of the test folder, but for the command's captured output.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name != ".stdout" && name != ".stderr") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // args split at blanks; none of the test's paths holds one.
    Result run(const std::string& args, const RunSetup& setup = {}) const {
        std::vector<std::string> split;
        std::istringstream words(args);
        for (std::string word; words >> word;) split.push_back(word);
        return run(split, setup);
    }

    Result run(const std::vector<std::string>& args, const RunSetup& setup) const {
        return finish(launch(args, setup), setup);
    }

    // run() in two steps, for a test that acts on the command while it runs.
    pid_t launch(const std::vector<std::string>& args, const RunSetup& setup) const {
        const pid_t child = fork();
        if (child == 0) start(args, setup, setup.out.empty() ? path(".stdout") : setup.out, path(".stderr"));
        return child;
    }
    Result finish(pid_t child, const RunSetup& setup) const {
        int raw = 0;
        waitpid(child, &raw, 0);
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, WIFSIGNALED(raw) ? WTERMSIG(raw) : 0,
                setup.out.empty() && !setup.closed_pipe ? read_file(path(".stdout")) : "",
                read_file(path(".stderr"))};
    }

    std::filesystem::path dir_;

  private:
    [[noreturn]] void start(const std::vector<std::string>& args, const RunSetup& setup,
                            const std::string& out, const std::string& err) const {
        if (chdir(setup.cwd.empty() ? dir_.c_str() : setup.cwd.c_str()) != 0) _exit(126);
        setenv("TMPDIR", dir_.c_str(), 1);  // temporary files show in the test's folder
        if (setup.file_size_limit >= 0) {
            const rlimit limit{rlim_t(setup.file_size_limit), rlim_t(setup.file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (setup.memory_limit >= 0) {
            const rlimit limit{rlim_t(setup.memory_limit), rlim_t(setup.memory_limit)};
            setrlimit(RLIMIT_AS, &limit);
        }
        std::signal(SIGPIPE, setup.ignore_sigpipe ? SIG_IGN : SIG_DFL);
        const int in = open(setup.in.empty() ? "/dev/null" : setup.in.c_str(), O_RDONLY);
        const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int output = -1;
        if (setup.closed_pipe) {
            int ends[2];
            if (pipe(ends) != 0) _exit(126);
            close(ends[0]);
            output = ends[1];
        } else {
            output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        if (in < 0 || error < 0 || output < 0) _exit(126);
        dup2(in, 0);
        dup2(output, 1);
        dup2(error, 2);
        if (setup.closed_stdout) close(1);
        std::vector<char*> argv{const_cast<char*>(KDSPRINT_BIN)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KDSPRINT_BIN, argv.data());
        _exit(127);
    }
};

// text with its CR LF line ends as LF: the command's UTF-8 text of a KDS whose lines end in LF.
inline std::string lf_only(std::string text) {
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

// A variable of the command's environment on a terminal: a null value unsets it.
struct EnvSetting {
    const char* name;
    const char* value;
};

// Runs the command in folder with standard output on a terminal (a pseudo-terminal) and env set;
// returns what the terminal showed, and the wait status in status when it is not null.
inline std::string on_terminal(const std::string& folder, const std::vector<std::string>& args,
                               const std::vector<EnvSetting>& env, int* status = nullptr) {
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        for (const EnvSetting& e : env) {
            if (e.value != nullptr) {
                setenv(e.name, e.value, 1);
            } else {
                unsetenv(e.name);
            }
        }
        std::vector<char*> argv{const_cast<char*>(KDSPRINT_BIN)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KDSPRINT_BIN, argv.data());
        _exit(127);
    }
    std::string shown;
    char buffer[4096];
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, size_t(n));
    close(terminal);
    int waited = 0;
    waitpid(child, &waited, 0);
    if (status != nullptr) *status = waited;
    return shown;
}
