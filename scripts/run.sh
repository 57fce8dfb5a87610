#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. When no HART modem
# (a USB serial adapter) is attached, it also starts simulated devices on a
# pseudo-terminal, with a simulated RM-45/T2 modem on the same line, and a
# second line with one demo device alone at polling address 0 (the one of
# address OMBREL_SIMULATE_ALONE, 4 by default), and offers both as serial
# ports; OMBREL_SIMULATE=1 always starts them, OMBREL_SIMULATE=0 never.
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
# library there, as an installation would, with default library settings and
# default program settings (device-type names, unit lists) when there are none
# yet.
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

simulate="${OMBREL_SIMULATE:-auto}"
if [ "$simulate" = auto ]; then
    simulate=1
    if compgen -G "/dev/ttyUSB*" >/dev/null || compgen -G "/dev/ttyACM*" >/dev/null; then
        simulate=0
    fi
fi
link="${TMPDIR:-/tmp}/ombrel-hartsim-$(id -u)"
alone_link="$link-alone"
alone="${OMBREL_SIMULATE_ALONE:-4}"
# A first start on the simulated line finds its port chosen already.
chosen_port=""
[ "$simulate" = 1 ] && chosen_port="$link"
bash scripts/install-ombrel-ini.sh "$data" "$chosen_port"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "There is no display to show the program on (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
    exit 1
fi

if [ "$simulate" = 1 ]; then
    "$build/tools/hartsim/hartsim" --link "$link" --demo --modem >/dev/null &
    sim=$!
    "$build/tools/hartsim/hartsim" --link "$alone_link" --demo-alone "$alone" >/dev/null &
    sim_alone=$!
    # The simulators may have ended already; their end is no failure of this command.
    trap 'kill "$sim" "$sim_alone" 2>/dev/null || true; wait "$sim" "$sim_alone" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do
        [ -L "$link" ] && [ -L "$alone_link" ] && break
        sleep 0.1
    done
    export OMBREL_EXTRA_PORTS="$link:$alone_link${OMBREL_EXTRA_PORTS:+:$OMBREL_EXTRA_PORTS}"
    echo "Simulated HART devices at polling addresses 1 to 9 and an RM-45/T2 modem:" \
         "choose the port $link"
    echo "The demo device of address $alone alone at polling address 0:" \
         "choose the port $alone_link"
fi

status=0
"$build/ombrel/ombrel" "$@" || status=$?
exit "$status"
