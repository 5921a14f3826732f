#!/usr/bin/env bash
# Two committed corpus KDS, one of them a changed copy, are what tools/gen_kds.py makes of the
# manifest's arguments today: a change of the generator shows here until scripts/regen-corpus has
# run. (The others are left out for time; they share the generator's code.)
set -euo pipefail
root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sed -n 's/#.*//; s/^kds[[:space:]]\+//p' "$root/tests/corpus/manifest" >"$scratch/list"
while read -r name args; do
    case "$name" in sparse-gbr | sparse-gbr-b) ;; *) continue ;; esac
    # shellcheck disable=SC2086 # the arguments are words of the manifest
    python3 "$root/tools/gen_kds.py" $args -o "$scratch/$name.kds"
    if ! gzip -dc "$root/tests/corpus/kds/$name.kds.gz" | cmp -s - "$scratch/$name.kds"; then
        echo "tests/corpus/kds/$name.kds.gz differs from what tools/gen_kds.py $args makes: run scripts/regen-corpus"
        exit 1
    fi
done <"$scratch/list"
