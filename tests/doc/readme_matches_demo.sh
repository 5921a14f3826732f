#!/usr/bin/env bash
# The README says what scripts/demo does: where it builds the command, how to put it on the PATH,
# and every file it writes into out/.
#   readme_matches_demo.sh SOURCE_DIR
set -euo pipefail
readme="$1/README.md" demo="$1/scripts/demo"
missing=0
say() { echo "$*" >&2; missing=1; }
command=$(grep -oE '^[a-z ]*(build[a-z-]*/kdsprint) ' "$demo" | grep -oE 'build[a-z-]*/kdsprint' | sort -u)
[ "$(wc -l <<<"$command")" = 1 ] || say "scripts/demo runs the command from several places: $command"
grep -qF "\`$command\`" "$readme" || say "README.md does not say that the demo builds $command"
grep -qE "export PATH=.*${command%/kdsprint}" "$readme" || say "README.md does not say how to put $command on the PATH"
grep -qE "export PATH=.*${command%/kdsprint}" "$demo" || say "scripts/demo does not say how to put $command on the PATH"
for file in $(grep -oE -- '-o out/[a-z.-]+' "$demo" | cut -c4- | sort -u); do
    grep -qF "\`$file\`" "$readme" || say "scripts/demo writes $file; README.md does not name it"
done
for file in $(grep -oE '`out/[a-z.-]+`' "$readme" | tr -d '`' | sort -u); do
    grep -qF -- "-o $file" "$demo" || say "README.md names $file; scripts/demo does not write it"
done
exit $missing
