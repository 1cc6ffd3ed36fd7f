#!/usr/bin/env bash
. ./clients.sh
export PROBE_LOG=$(winepath -w "$PWD/probe.log") PROBE_TASKBAR=${TB:-classic}
timeout 60 wine "$PWD/probe.exe" & pid=$!
w=$(waitwin "変調確認表"); sleep 1
app=$(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,.*//')
echo "app=$app form=$w"
xprop -id $app _MOTIF_WM_HINTS _NET_WM_ICON WM_HINTS | cut -c1-100
xprop -id $w _NET_WM_ICON | cut -c1-100
echo "--- minimise the entry"; xdotool windowminimize $app; sleep 1; clients
echo "--- activate the entry"; wmctrl -i -a $app; sleep 1; clients
echo "--- move the form away, then min/restore"; xdotool windowmove $w 10 10; sleep 0.5; xwininfo -id $w | grep Absolute
xdotool windowminimize $app; sleep 0.7; wmctrl -i -a $app; sleep 1; xwininfo -id $w | grep -E "Absolute|Map State"
import -window root tb.png
echo "--- close from the entry"; wmctrl -i -c $app
wait $pid; echo "exit=$?"
cat probe.log
