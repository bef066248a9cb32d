#!/usr/bin/env bash
# Measures Voltrix's start-up: from process start to the end of the first paint of a circuit
# window (the picture of FILE.vtx, or of a new circuit), as the program reports it with
# VOLTRIX_STARTUP_PROBE set, and the whole run (start, first paint, quit) as the shell sees it.
#   ui/measure-startup.sh BUILD_DIR [RUNS] [FILE.vtx]
# Uses the display of the environment; without one, Qt's offscreen platform.
set -euo pipefail
build=${1:?usage: measure-startup.sh BUILD_DIR [RUNS] [FILE.vtx]}
runs=${2:-10}
file=${3:-}
program="$build/ui/voltrix"
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
fi
# Settings of its own, so the user's recent files stay as they are.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    line=$(VOLTRIX_STARTUP_PROBE=1 "$program" ${file:+"$file"} 2>/dev/null | grep '^startup:')
    end=$(date +%s%N)
    echo "$line; whole run $(( (end - start) / 1000000 )) ms"
done
