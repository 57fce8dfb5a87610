#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build/run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBREL_BUILD_TESTS=OFF \
      -DOMBREL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

if [ ! -x "$build/ombrel/ombrel" ]; then
    echo "The program is not built yet; the library and the tools are in $build."
    exit 0
fi

# The program loads the library from its per-user data folder: put the built
# library there, as an installation would, with default library settings when
# there are none yet.
base="${LOCALAPPDATA:-}"
[[ "$base" == /* ]] || base="${XDG_DATA_HOME:-}"
[[ "$base" == /* ]] || base="${HOME:-}/.local/share"
data="$base/TANVOR/Ombrel"
mkdir -p "$data"
cp -f "$build/hart/libHART.so" "$data/libHART.so"
if [ ! -e "$data/HART.ini" ]; then
    printf '%s\r\n' \
        '[Options]' 'Preambles_Num=10' 'Count_Of_Repeat=2' \
        'WriteFactorySettings_Timeout=1000' 'ResetToFactorySettings_Timeout=1000' \
        'MaxTimeSendFunctionLUMQ=10000' 'IntervalSendFunctionLUMQ=1000' '' \
        '[CommOptions]' 'RTS_auto=0' '' \
        '[CommTimeouts]' 'ReadIntervalTimeout=400' 'ReadTotalTimeoutMultiplier=400' \
        'ReadTotalTimeoutConstant=500' 'WriteTotalTimeoutMultiplier=400' \
        'WriteTotalTimeoutConstant=500' 'SetRTS_delay=0' 'ClrRTS_delay_constant=0' \
        'ClrRTS_delay_multiplier=10' > "$data/HART.ini"
fi

exec "$build/ombrel/ombrel" "$@"
