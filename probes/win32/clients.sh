# helpers sourced by the probe runs
clients() {
  for c in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    echo "client $c $(xprop -id $c _NET_WM_NAME | cut -d= -f2) state=$(xprop -id $c _NET_WM_STATE | cut -d= -f2) $(xprop -id $c WM_TRANSIENT_FOR) $(xwininfo -id $c | grep -E 'Map State|geometry' | tr -s ' ' | tr '\n' ' ')"
  done
}
waitwin() { for i in $(seq 100); do w=$(xdotool search --name "$1" 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.1; done; echo "$w"; }
