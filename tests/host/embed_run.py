#!/usr/bin/env python3
"""examples/embed.c run as a host runs it.

Usage: embed_run.py EMBED SOURCE_DIR WORK_DIR sample|generated

sample: on the demo pair, what the sample holds: the system name in the printout, the renamed
station in the difference printout and nothing unchanged, a short printout shorter than the main.
generated: on a pair that tools/gen_kds.py makes (a normal installation and a changed copy), the
example reports what the library found and exits 0."""

import subprocess
import sys
from pathlib import Path


def run_embed(embed, old, new, out):
    out.mkdir(parents=True, exist_ok=True)
    done = subprocess.run([embed, old, new, out], capture_output=True, text=True, check=False)
    if done.returncode != 0 or "FAILED" in done.stdout:
        sys.exit(f"embed {old} {new}: exit {done.returncode}\n{done.stdout}{done.stderr}")
    for line in ("main printout: ", "short printout: ", "difference printout: ", "entries: "):
        if line not in done.stdout:
            sys.exit(f"embed {old} {new} does not report '{line}':\n{done.stdout}")
    return done.stdout


def main():
    embed, source, work, case = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3]), sys.argv[4]
    if case == "sample":
        out = work / "sample"
        run_embed(embed, source / "examples/sample.kds", source / "examples/sample-changed.kds", out)
        main_text, diff_text = (out / "main.txt").read_bytes(), (out / "diff.txt").read_bytes()
        checks = [(b"Acme Trading" in main_text, "the main printout shows the system name"),
                  (b"Sales manager" in diff_text, "the difference printout shows the renamed station"),
                  (b"Reception" not in diff_text, "the difference printout leaves out what did not change"),
                  ((out / "short.txt").stat().st_size < len(main_text), "the short printout is shorter")]
        failed = [what for ok, what in checks if not ok]
        if failed:
            sys.exit("embed on the sample: not so: " + "; ".join(failed))
    else:
        out = work / "generated"
        out.mkdir(parents=True, exist_ok=True)
        gen = [sys.executable, str(source / "tools/gen_kds.py")]
        subprocess.run(gen + ["--seed", "7", "--size", "normal", "-o", out / "old.kds"], check=True)
        subprocess.run(gen + ["--seed", "8", "--size", "normal", "--change-of", out / "old.kds", "-o",
                              out / "new.kds"], check=True)
        print(run_embed(embed, out / "old.kds", out / "new.kds", out), end="")


if __name__ == "__main__":
    main()
