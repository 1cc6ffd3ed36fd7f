#!/usr/bin/env bash
. ./clients.sh
export PROBE_TASKBAR=${TB:-classic}
exe=$(winepath -w "$PWD/probe.exe")
export PROBE_LOG=$(winepath -w "$PWD/probe-end.log")
timeout 60 wine "$exe" & pid=$!
w=$(waitwin "変調確認表"); sleep 1
WINEDEBUG=+wineboot timeout 30 wineboot --end-session 2>&1 | grep -v "^$" | head -20; echo "wineboot=$?"
wait $pid; echo "exit=$?"; cat probe-end.log
