#!/usr/bin/env bash
. ./clients.sh
export PROBE_TASKBAR=${TB:-classic}
exe=$(winepath -w "$PWD/probe.exe")
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"EnableShell"=dword:00000001\r\n\r\n' > shell.reg
timeout 30 wine regedit /S "$(winepath -w $PWD/shell.reg)"
export PROBE_LOG=$(winepath -w "$PWD/probe-vd.log")
timeout 60 wine explorer /desktop=probe,1024x768 "$exe" & pid=$!
sleep 4; clients
import -window root vd.png
export PROBE_LOG=$(winepath -w "$PWD/probe-vdmax.log")
timeout 60 wine explorer /desktop=probe,1024x768 start /max "$exe" & 
sleep 3
import -window root vdmax.png
cat probe-vd.log probe-vdmax.log
