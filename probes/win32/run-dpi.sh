#!/usr/bin/env bash
. ./clients.sh
export PROBE_TASKBAR=classic PROBE_LOG=$(winepath -w "$PWD/probe-$TAG.log")
timeout 60 wine "$PWD/probe.exe" & pid=$!
w=$(waitwin "変調確認表"); sleep 1.5
xwininfo -id $w | grep -E "Width|Height"
import -window root shot-$TAG.png
xdotool key alt+F4; wait $pid; echo "exit=$?"; cat probe-$TAG.log
