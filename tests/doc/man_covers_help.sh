#!/usr/bin/env bash
# Every command and option that `kdsprint --help` shows is documented in the man page.
#   man_covers_help.sh KDSPRINT MAN_PAGE
set -euo pipefail
help=$("$1" --help)
# The page as man shows it, without the overstrike of bold and underlined words.
page=$(mandoc -T ascii "$2" 2>/dev/null | sed 's/.\x08//g')
missing=0
options=$(grep -oE -- '(^|[][ |(,])--?[a-zA-Z][a-zA-Z0-9-]*' <<<"$help" | grep -oE -- '--?[a-zA-Z][a-zA-Z0-9-]*' | sort -u)
[ -n "$options" ] || { echo "no option found in kdsprint --help" >&2; exit 1; }
for option in $options; do
    grep -qE -- "(^|[^a-zA-Z0-9-])$option([^a-zA-Z0-9-]|$)" <<<"$page" ||
        { echo "kdsprint --help shows $option; $2 does not document it" >&2; missing=1; }
done
commands=$(sed -nE 's/^ *kdsprint ([a-z]+).*/\1/p' <<<"$help" | sort -u)
for command in $commands; do
    grep -qE "^ +kdsprint $command( |$)" <<<"$page" ||
        { echo "kdsprint --help shows the command $command; the synopsis of $2 lacks it" >&2; missing=1; }
done
exit $missing
