# SPDX-License-Identifier: MIT
# The Windows program's window under Wine, seen from outside as a user meets it: through the X server and the
# window manager (openbox), driven by real input (XTEST, through xdotool), read back from the screen. Sourced by
# the suites; they run inside tests/with-wine (WINEPREFIX, HOME and DISPLAY of their own).
#
# The suites set PICTURES (where the pictures go) and call `begin_suite NAME`; `check NAME COMMAND...` runs one
# case and counts it; `end_suite` prints the count and gives the status.

set -uo pipefail

Title='変調確認表'
failures=0
passes=0
program_pid=
app_window=
form_window=

begin_suite() {
    suite=$1
    mkdir -p "$PICTURES"
    trap 'stop_program' EXIT
}

end_suite() {
    echo "$suite: $passes passed, $failures failed"
    [ "$failures" -eq 0 ]
}

fail() {
    echo "FAIL: $*" >&2
    # Where the program's windows stood as the step failed, and whether it still runs.
    local w
    for w in ${form_window:-} ${app_window:-}; do
        xwininfo -id "$w" -stats -wm 2>&1 | grep -E 'Window id|Absolute|Width|Height|Map State|Override|Window state|Frame' | tr -s ' ' | paste -sd ';' >&2
    done
    [ -z "${program_pid:-}" ] || { kill -0 "$program_pid" 2>/dev/null && echo "  the program runs" >&2 || echo "  the program has ended" >&2; }
    return 1
}

# Runs one case: its commands in a subshell of their own, so that a failing step ends the case only.
check() {
    local name=$1
    shift
    # ONLY=PATTERN runs only the cases whose names match (for a person working on one).
    [[ -z "${ONLY:-}" || "$name" == *$ONLY* ]] || return 0
    if ("$@"); then
        passes=$((passes + 1))
        echo "PASS: $name"
    else
        failures=$((failures + 1))
        # What the screen showed and which windows stood where, kept for the one who reads the failure.
        local kept="$PICTURES/failed-$suite-${name//[^A-Za-z0-9]/-}"
        import -window root "$kept.png" 2>/dev/null
        xwininfo -root -tree >"$kept-windows.txt" 2>&1
        echo "FAIL: $name (the screen and its windows: $kept.png, $kept-windows.txt)" >&2
    fi
    stop_program
}

# --- the program ---

# Starts the program as a user does, and waits for its window to be mapped: the form, or with WAIT entry (a start
# minimised) only the application's task-bar entry. SHOW: none (wine PROGRAM), max or min (wine start /max|/min
# PROGRAM), or launch:N (LAUNCHER, the harness's launcher: the show request N in the startup information, as a
# shortcut gives it).
start_program() {
    local program=$1 show=${2:-} wait=${3:-window}
    [ "$show" = min ] && wait=entry
    case $show in
    '') wine "$program" & ;;
    launch:*) wine "$LAUNCHER" "${show#launch:}" "$program" & ;;
    # start /wait: the start command ends with the program and gives its status.
    *) wine start /wait "/$show" "$(winepath -w "$program" 2>/dev/null)" & ;;
    esac
    program_pid=$!
    app_window=
    form_window=
    local deadline=$((SECONDS + 20))
    while [ $SECONDS -lt $deadline ]; do
        form_window=$(xdotool search --onlyvisible --name "^$Title\$" 2>/dev/null | head -1)
        app_window=$(entry_window)
        if [ "$wait" = entry ]; then
            [ -n "$app_window" ] && break
        else
            [ -n "$form_window" ] && [ -n "$app_window" ] && break
        fi
        sleep 0.05
    done
    [ -n "$app_window" ] || fail "no task-bar entry appeared" || return 1
    [ "$wait" = entry ] || [ -n "$form_window" ] || fail "the window did not appear" || return 1
    return 0
}

# The X window of the program's task-bar entry: the client the window manager lists that is not skipped by the
# task bar (the form is owned by it and is).
entry_window() {
    local w
    for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ,); do
        xprop -id "$w" _NET_WM_STATE 2>/dev/null | grep -q SKIP_TASKBAR && continue
        xprop -id "$w" WM_CLASS 2>/dev/null | grep -qi 'henchou\|failing' || continue
        echo "$w"
        return
    done
}

# Waits until the program has ended by itself; prints its status. Fails if it is still running after 15 s.
wait_for_exit() {
    local deadline=$((SECONDS + 15))
    while kill -0 "$program_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
    kill -0 "$program_pid" 2>/dev/null && { fail "the program is still running"; return 1; }
    wait "$program_pid"
    exit_status=$?
    program_pid=
    return 0
}

stop_program() {
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
        kill "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
    fi
    program_pid=
    # Whatever of the program's is still in the prefix (the started process behind `start`) ends with it.
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
}

# The reader of the window's accessible tree (READER, with these arguments), what it read on the standard output:
# started once more, with a note, where Wine itself refused the start (WINE_REFUSED, from with-wine) and nothing
# was read: a reader that ran prints what it read.
read_accessible() {
    local said out status try
    said=$(mktemp)
    for try in 1 2 3; do
        status=0
        out=$(timeout 30 wine "$READER" "$@" 2>"$said") || status=$?
        [ -z "$out" ] && "$WINE_REFUSED" "$status" "$said" || break
        echo "note: Wine could not start the reader (try $try)" >&2
    done
    cat "$said" >&2
    rm -f "$said"
    [ -z "$out" ] || printf '%s\n' "$out"
    return "$status"
}

# --- the window from outside ---

property() { xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^[^=:]*[=:] *//p' | head -1; }

client_origin() {
    local info
    info=$(xwininfo -id "${1:-$form_window}")
    echo "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") $(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")"
}

client_size() {
    local info
    info=$(xwininfo -id "${1:-$form_window}")
    echo "$(sed -n 's/.*Width: *//p' <<<"$info")x$(sed -n 's/.*Height: *//p' <<<"$info")"
}

mapped() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# The client area as the screen shows it, saved as PICTURES/NAME.png.
picture() {
    local name=$1 x y size
    read -r x y <<<"$(client_origin)"
    size=$(client_size)
    import -window root -crop "${size}+${x}+${y}" +repage "$PICTURES/$name.png" 2>/dev/null
}

# --- text in a picture ---

# How many different shapes the dark marks inside WxH+X+Y of PICTURE make, cut apart at the columns without ink.
# A line of characters with no glyph in the face shows the same box for each of them: one shape.
glyph_shapes() {
    local picture=$1 geometry=$2
    convert "$picture" -crop "$geometry" +repage -colorspace gray -threshold 50% -negate -depth 8 txt:- 2>/dev/null |
        awk -F'[,: ]+' 'NR > 1 { ink[$1, $2] = ($0 ~ /#FFFFFF|gray\(255\)/); if ($1 + 1 > w) w = $1 + 1; if ($2 + 1 > h) h = $2 + 1 }
            END {
                for (x = 0; x <= w; x++) {
                    column = ""
                    for (y = 0; y < h; y++) column = column (ink[x, y] ? "#" : ".")
                    if (x < w && index(column, "#")) { shape = shape column "|"; continue }
                    if (shape != "") { shapes[shape] = 1; shape = "" }
                }
                n = 0
                for (s in shapes) n++
                print n
            }'
}

# --- reading the chart off a picture ---
# The geometry of the rows in the client area, in device pixels: the left of the first cell, the width of a cell
# (three characters of the fixed-pitch face), the line's height and the tops of the four captions' lines, fixed
# sharps, fixed flats, moving sharps, moving flats. Set by the suite for its density and face; at 96 dpi in IPA
# Gothic (8 pixels a character, 17 a line) the rows' text starts 55 pixels into each panel and 3 below its top.
cell_left=57 cell_width=24 line_height=17 row_tops=(4 28 52 76)

# Cell K of the row whose line starts at TOP in PICTURE, less two columns on each side (a glyph's smoothed
# edge can reach into the next cell), as a file.
cell() {
    local picture=$1 top=$2 k=$3 out=$4
    local x=$((cell_left + k * cell_width + 2)) w=$((cell_width - 4))
    convert "$picture" -crop "${w}x${line_height}+${x}+${top}" +repage -colorspace gray "$out" 2>/dev/null
}

# Whether a cell's picture holds ink: anything clearly darker than its lightest pixel.
has_ink() {
    local range
    range=$(convert "$1" -format '%[fx:maxima-minima]' info: 2>/dev/null)
    awk -v r="$range" 'BEGIN { exit !(r > 0.3) }'
}

# Empty output and success when, in PICTURE, each moving row shows its fixed row transposed N semitones up:
# moving cell k equals fixed cell (k + N) mod 12, pixel for pixel, and every fixed cell shows a note.
transposed() {
    local picture=$1 n=$2 k a b work
    work=$(mktemp -d)
    for pair in "0 2" "1 3"; do
        read -r fixed moving <<<"$pair"
        for k in $(seq 0 11); do
            cell "$picture" "${row_tops[$fixed]}" $(((k + n) % 12)) "$work/a.png"
            cell "$picture" "${row_tops[$moving]}" "$k" "$work/b.png"
            has_ink "$work/a.png" || { echo "fixed row $fixed: cell $(((k + n) % 12)) is blank"; rm -rf "$work"; return 1; }
            if [ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1)" != 0 ]; then
                echo "moving row $moving: cell $k is not fixed cell $(((k + n) % 12)) (transposed $n)"
                rm -rf "$work"
                return 1
            fi
        done
    done
    rm -rf "$work"
    return 0
}

# Waits until the screen shows the moving rows N semitones up; saves the last picture as NAME.
wait_for_transposition() {
    local n=$1 name=$2 problem deadline=$((SECONDS + 10))
    while :; do
        picture "$name"
        problem=$(transposed "$PICTURES/$name.png" "$n") && return 0
        [ $SECONDS -ge $deadline ] && { fail "$name: $problem"; return 1; }
        sleep 0.1
    done
}

# The look of a button's top left corner (its frame, no text): the focused button is drawn as the default,
# with a frame of its own. SHIFT and EXIT are the corners of 変調 and 終了 in the client area.
corner() {
    local picture=$1 x=$2 y=$3
    convert "$picture" -crop "6x6+${x}+${y}" +repage -colorspace gray -format '%#' info: 2>/dev/null
}
shift_corner=(240 100) exit_corner=(320 100)

# Which button the picture shows focused: shift, exit, or unknown (both alike).
focus_in() {
    local picture=$1 s e
    s=$(corner "$picture" "${shift_corner[@]}")
    e=$(corner "$picture" "${exit_corner[@]}")
    if [ "$s" = "$focused_look" ] && [ "$e" = "$unfocused_look" ]; then echo shift
    elif [ "$s" = "$unfocused_look" ] && [ "$e" = "$focused_look" ]; then echo exit
    else echo unknown; fi
}

# The two looks, taken from the start picture (focus on 変調).
learn_focus_looks() {
    focused_look=$(corner "$1" "${shift_corner[@]}")
    unfocused_look=$(corner "$1" "${exit_corner[@]}")
    [ "$focused_look" != "$unfocused_look" ] || fail "both buttons look alike at start"
}

# Starts the program and waits for the chart at start with the focus on 変調.
start_chart() {
    start_program "$@" || return 1
    wait_for_transposition 0 "${case_name:-start}" || return 1
    # Activation reaches the window a moment after it maps; the focused button is drawn once it has.
    local deadline=$((SECONDS + 5))
    while [ $SECONDS -lt $deadline ]; do
        learn_focus_looks "$PICTURES/${case_name:-start}.png" 2>/dev/null && return 0
        sleep 0.1
        picture "${case_name:-start}"
    done
    learn_focus_looks "$PICTURES/${case_name:-start}.png"
}

keys() { xdotool key --delay 40 "$@"; }

# Clicks at X Y of the client area, then moves the pointer off the window.
click_at() {
    local x y
    read -r x y <<<"$(client_origin)"
    xdotool mousemove $((x + $1)) $((y + $2)) click 1 mousemove 0 0
}
