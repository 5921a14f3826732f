"""A PostgreSQL server of the tests' own: initdb and pg_ctl in a temporary folder, reached on a Unix
socket only, run by an unprivileged user (nobody) when the tests run as root."""

import glob
import os
import pwd
import shutil
import subprocess
import tempfile


def server_programs():
    """The folder of initdb and pg_ctl (Debian keeps them out of PATH); None when missing."""
    initdb = os.path.realpath(shutil.which("initdb") or "/nonexistent")
    for folder in [os.path.dirname(initdb)] + sorted(glob.glob("/usr/lib/postgresql/*/bin"), reverse=True):
        if all(os.access(os.path.join(folder, p), os.X_OK) for p in ("initdb", "pg_ctl", "psql")):
            return folder
    return None


class Server:
    def __init__(self, programs):
        self.programs = programs
        self.folder = tempfile.mkdtemp(prefix="kdsprint-pg-")  # short: a socket's path is short
        self.data = os.path.join(self.folder, "data")
        self.user = None
        if os.geteuid() == 0:  # the server refuses to run as root
            self.user = "nobody"
            os.chmod(self.folder, 0o755)
            entry = pwd.getpwnam(self.user)
            os.chown(self.folder, entry.pw_uid, entry.pw_gid)
        self.as_user("initdb", "-D", self.data, "-U", "archive", "--auth=trust", "--encoding=UTF8", "--locale=C")
        self.as_user("pg_ctl", "-D", self.data, "-l", os.path.join(self.folder, "log"), "-w", "-o",
                     f"-k {self.folder} -c listen_addresses='' -p 5432", "start")

    def as_user(self, program, *args):
        command = [os.path.join(self.programs, program), *args]
        if self.user:
            command = ["runuser", "-u", self.user, "--", *command]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, cwd=self.folder)

    def psql(self, database, statement):
        return subprocess.run([os.path.join(self.programs, "psql"), "-h", self.folder, "-p", "5432", "-U", "archive",
                               "-d", database, "-X", "-q", "-t", "-A", "-v", "ON_ERROR_STOP=1", "-c", statement],
                              check=True, stdout=subprocess.PIPE).stdout.decode()

    def new_database(self, name):
        """A new, empty database; its name."""
        name = name.lower()
        self.psql("postgres", f'CREATE DATABASE "{name}"')
        return name

    def uri(self, database):
        return f"postgresql:///{database}?host={self.folder}&port=5432&user=archive"

    def stop(self):
        try:
            self.as_user("pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop")
        finally:
            shutil.rmtree(self.folder, ignore_errors=True)


def start(folder_unused=None):
    programs = server_programs()
    return Server(programs) if programs else None
