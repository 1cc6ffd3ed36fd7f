#!/usr/bin/env bash
. ./clients.sh
export PROBE_TASKBAR=classic
exe=$(winepath -w "$PWD/probe.exe")
export PROBE_LOG=$(winepath -w "$PWD/probe-max.log")
timeout 60 wine start /max "$exe"
w=$(waitwin "変調確認表"); sleep 2; clients; xprop -id $w WM_NORMAL_HINTS _NET_WM_STATE _MOTIF_WM_HINTS
import -window root start-max.png
xdotool key alt+F4; sleep 2; cat probe-max.log
export PROBE_LOG=$(winepath -w "$PWD/probe-throw.log") PROBE_THROW=1
timeout 60 wine "$exe" & pid=$!
w=$(waitwin "変調確認表"); sleep 1
xdotool key space; sleep 1; clients
import -window root throw.png
xdotool key Return; sleep 0.5; clients
xdotool key alt+F4
wait $pid; echo "exit=$?"; cat probe-throw.log
