#!/usr/bin/env bash
# Installs the default Ombrel.ini into a data folder, as an installation
# would: only when the folder holds none yet. The default lives in the
# repository as UTF-8 (scripts/data/Ombrel.ini); the installed file is code
# page 1251 with CRLF line ends, like every file the program stores.
#   install-ombrel-ini.sh DATA_FOLDER [PORT]
# With PORT, the file names it as the chosen port ([HART] PortName).
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "Usage: $0 DATA_FOLDER [PORT]" >&2
    exit 2
fi
folder=$1
port=${2:-}
target="$folder/Ombrel.ini"
[ -e "$target" ] && exit 0

source_file="$(dirname "$0")/data/Ombrel.ini"
mkdir -p "$folder"
partial="$target.partial.$$"
trap 'rm -f "$partial"' EXIT
# The port goes first, before the device-type names.
OMBREL_PORT="$port" awk '
    ENVIRON["OMBREL_PORT"] != "" && !done && /^\[/ {
        print "[HART]"; print "PortName=" ENVIRON["OMBREL_PORT"]; print ""; done = 1
    }
    { print }' "$source_file" | sed 's/\r$//; s/$/\r/' | iconv -f UTF-8 -t CP1251 > "$partial"
mv "$partial" "$target"
