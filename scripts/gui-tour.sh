#!/usr/bin/env bash
# Looks at the editor as a user would: starts the real program in a virtual X
# display with a light window manager, drives it with real key presses and
# mouse clicks, and takes a screenshot after each step.
#
#   bash scripts/gui-tour.sh [OUTPUT_FOLDER]      (default build/gui-tour)
#   QUENBAR_BIN=path/to/quenbar bash scripts/gui-tour.sh
#   bash scripts/gui-tour.sh --update-docs        also refresh docs/screenshot.png,
#                                                  docs/scale-window.png, docs/analysis.png
#                                                  and docs/new-scale.png
#
# The tour starts the editor with tests/app/data/tour.msf on its command line,
# hovers a line for its tooltip, opens the same file through the real file box
# (answering the question about the full list with Escape), moves a scale with
# Ctrl+Down, opens the name prompt with Enter and the About box through the
# window's context menu. Escape then asks whether to save the changed list:
# Escape (Cancel) keeps the window, and Alt+N (No) ends the program.
# (The scales in that file are equal-tempered placeholders with names.)
# Undo: a scale removed with Ctrl+Del comes back in its place with Ctrl+Z; a
# scale moved down and back up leaves with Escape and no question; Ctrl+Z
# after a save asks again.
# Then it starts the editor on tests/app/data/tour-scales.msf (real tunings:
# just, meantone, 19 equal, stretched octaves), shows the Scale window with F3,
# which places itself beside the main window, opens each menu of its menu bar,
# runs a command of each (exports the scale and its MIDI tuning to files,
# removes the scale and undoes that, opens "Change scale") and opens the table
# of keys, follows the selection, shows the Analysis page of the
# just scale compared with the meantone one and closes the window with
# Escape; and once more with the program at 200 % scaling
# (QT_SCALE_FACTOR=2) on a larger screen. Everything else runs on a 1600×1000
# screen, and every window the tour sees must lie whole on it.
# A degree of the just scale edited in "Change scale" is heard through a JACK
# server of the tour's own (dummy driver) and measured within 2 cents.
# "Retune MIDI through…" passes a JACK keyboard to a JACK synthesizer there,
# started and stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

UPDATE_DOCS=0
OUT=build/gui-tour
for arg in "$@"; do
    case "$arg" in
    --update-docs) UPDATE_DOCS=1 ;;
    *) OUT=$arg ;;
    esac
done

bash scripts/deps.sh --gui-tour
BIN=${QUENBAR_BIN:-build/default/app/quenbar}
LISTENER=${QUENBAR_LISTENER:-build/default/tests/support/quenbar_tour_listener}
if [[ ! -x "$BIN" || ! -x "$LISTENER" ]]; then
    cmake --preset default
    cmake --build --preset default --target quenbar quenbar_tour_listener
fi
BIN=$(realpath "$BIN")
LISTENER=$(realpath "$LISTENER")
mkdir -p "$OUT"
OUT=$(realpath "$OUT")
WORK=$(mktemp -d)
cp tests/app/data/tour.msf tests/app/data/tour-scales.msf "$WORK/"

# A display number nobody uses.
N=90
while [[ -e /tmp/.X$N-lock || -e /tmp/.X11-unix/X$N ]]; do N=$((N + 1)); done
export DISPLAY=:$N
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

# A screen of the given size with a window manager on it; the one before it
# goes first.
XPIDS=()
start_display() { # WxH
    for pid in "${XPIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for _ in $(seq 50); do [[ -e /tmp/.X$N-lock ]] || break; sleep 0.1; done
    Xvfb "$DISPLAY" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
    XPIDS=($!)
    PIDS+=($!)
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    XPIDS+=($!)
    PIDS+=($!)
    sleep 1
}
start_display 1600x1000

# The file named on the command line comes into the list at once; the file box
# starts in the working folder, where the tour file lies.
(cd "$WORK" && exec "$BIN" tour.msf) >"$OUT/quenbar.log" 2>&1 &
APP=$!
PIDS+=("$APP")

WID=$(xdotool search --sync --onlyvisible --name '^Quenbar$' | head -1)
sleep 0.5

frame_geometry() { # window id -> WxH+X+Y of the window with its frame
    local left right top bottom
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS |
        sed 's/.*= //; s/,//g')
    xwininfo -id "$1" |
        awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
            /Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
            /Width:/{w=$2} /Height:/{h=$2}
            END{print w+l+r "x" h+t+b "+" x-l "+" y-t}'
}

# Succeeds when the frames of two windows overlap.
windows_overlap() { # window id, window id
    frame_geometry "$1" | awk -v s="$(frame_geometry "$2")" '{
        split($1, a, "[x+]"); split(s, b, "[x+]");
        exit !(a[3] < b[3] + b[1] && b[3] < a[3] + a[1] &&
               a[4] < b[4] + b[2] && b[4] < a[4] + a[2])}'
}

# Fails the tour when a window does not lie whole on the screen.
on_screen() { # window id, what it is
    local geometry screen
    geometry=$(frame_geometry "$1")
    screen=$(xdpyinfo | awk '/dimensions:/{print $2}')
    if ! echo "$geometry $screen" | awk '{
            split($1, g, "[x+]"); split($2, s, "x");
            exit !(g[3] >= 0 && g[4] >= 0 && g[3] + g[1] <= s[1] && g[4] + g[2] <= s[2])}'; then
        echo "$2 ($geometry) does not fit on the $screen screen" >&2
        exit 1
    fi
}

# Waits for a visible window other than the main window whose title matches,
# and prints its id: message boxes carry the main window's own title.
wait_window() { # title regex
    local id
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
            if [[ "$id" != "$WID" ]]; then
                echo "$id"
                return
            fi
        done
        sleep 0.1
    done
    echo "no window titled $1 came" >&2
    exit 1
}

shot() { # name [window id]: the whole screen, and the window with its frame
    sleep 0.6
    on_screen "${2:-$WID}" "$1"
    /usr/bin/import -window root "$OUT/$1-screen.png"
    /usr/bin/convert "$OUT/$1-screen.png" -crop "$(frame_geometry "${2:-$WID}")" +repage \
        "$OUT/$1-window.png"
    echo "screenshot $OUT/$1-screen.png"
}

# The main window at the top left and the Scale window right beside it, and
# a picture of the two together.
side_by_side() { # name scale-window-id
    local main scale right
    xdotool windowmove "$WID" 40 60
    sleep 0.3
    main=$(frame_geometry "$WID")
    right=$(echo "$main" | awk -F'[x+]' '{print $1 + $3}')
    xdotool windowmove "$2" $((right + 40)) 60
    sleep 0.6
    scale=$(frame_geometry "$2")
    /usr/bin/import -window root "$OUT/$1-screen.png"
    /usr/bin/convert "$OUT/$1-screen.png" -crop "$(echo "$main $scale" | awk '{
        split($1, a, "[x+]"); split($2, b, "[x+]");
        x0 = a[3] < b[3] ? a[3] : b[3]; y0 = a[4] < b[4] ? a[4] : b[4];
        x1 = a[3] + a[1] > b[3] + b[1] ? a[3] + a[1] : b[3] + b[1];
        y1 = a[4] + a[2] > b[4] + b[2] ? a[4] + a[2] : b[4] + b[2];
        print x1 - x0 + 16 "x" y1 - y0 + 16 "+" x0 - 8 "+" y0 - 8}')" +repage \
        "$OUT/$1-both.png"
    /usr/bin/convert "$OUT/$1-screen.png" -crop "$scale" +repage "$OUT/$1-window.png"
    echo "screenshot $OUT/$1-both.png"
}

# Clicks at a point of the main window given in dialog units of its template
# (290 x 182), which scale linearly with the window's size.
click_at() { # x y [button]
    local w h
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    w=$WIDTH
    h=$HEIGHT
    xdotool mousemove --window "$WID" $(($1 * w / 290)) $(($2 * h / 182)) click "${3:-1}"
}

shot 1-opened-list

# Hovering the second line shows its whole text.
eval "$(xdotool getwindowgeometry --shell "$WID")"
xdotool mousemove --window "$WID" $((60 * WIDTH / 290)) $(((19 + 3 + 8 + 4) * HEIGHT / 182))
sleep 1.5
shot 2-tooltip

# Open MSF-file: a mouse click on the button, the path typed into the file
# box; the full list asks first whether to clear it, and Escape means Cancel.
click_at 33 147
BOX=$(wait_window '^Open')
sleep 0.5
shot 3-open-box "$BOX"
xdotool type --delay 20 "$WORK/tour.msf"
xdotool key Return
BOX=$(wait_window '^Quenbar$')
shot 4-question "$BOX"
xdotool key Escape
sleep 0.3

# Select the second scale with the mouse (the first column's second line)
# and move it down twice with Ctrl+Down.
click_at 40 $((19 + 3 + 8 + 4))
xdotool key ctrl+Down ctrl+Down
shot 5-moved

# Enter triggers Edit Scale: the name prompt; Escape twice leaves both prompts.
xdotool key Return
BOX=$(wait_window '^Dialog')
shot 6-name-prompt "$BOX"
xdotool key Escape
sleep 0.3
xdotool key Escape
sleep 0.3

# The About entry in the window's context menu.
click_at 150 170 3
shot 7-context-menu
xdotool key o
BOX=$(wait_window 'Info über Quenbar')
shot 8-about "$BOX"
xdotool key Return
sleep 0.3

# The list has changed: Escape asks whether to save it. Escape on the
# question is Cancel, and the editor stays.
xdotool windowfocus "$WID" key Escape
BOX=$(wait_window '^Quenbar$')
shot 9-close-question "$BOX"
xdotool key Escape
sleep 1
if ! kill -0 "$APP" 2>/dev/null; then
    echo "the editor ended although the question was cancelled" >&2
    exit 1
fi
# Asked again, No ends the program without saving.
xdotool windowfocus "$WID" key Escape
wait_window '^Quenbar$' >/dev/null
xdotool key alt+n
for _ in $(seq 50); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$APP" 2>/dev/null; then
    echo "the editor did not end on No" >&2
    exit 1
fi
echo "the editor asked before closing the changed list and ended on No"

# Undo on a list as it was opened. Each step is checked by what the editor
# does on Escape: it ends at once when the list is as opened, and asks first
# when not.
start_editor() { # file [scale factor]
    (cd "$WORK" && QT_SCALE_FACTOR=${2:-1} exec "$BIN" "$1") >>"$OUT/quenbar.log" 2>&1 &
    APP=$!
    PIDS+=("$APP")
    WID=$(xdotool search --sync --onlyvisible --name '^Quenbar$' | head -1)
    sleep 1
}
asks_on_escape() { # true when Escape brings the close question (then cancelled)
    xdotool windowfocus "$WID" key Escape
    sleep 1
    if ! kill -0 "$APP" 2>/dev/null; then
        return 1
    fi
    wait_window '^Quenbar$' >/dev/null
    xdotool key Escape
    sleep 0.3
    return 0
}
ended() {
    for _ in $(seq 50); do kill -0 "$APP" 2>/dev/null || return 0; sleep 0.1; done
    return 1
}

start_editor tour.msf
# Ctrl+Del removes the third scale, Ctrl+Z brings it back in its place.
xdotool windowfocus "$WID" key alt+l Home Down Down ctrl+Delete
shot 14-removed
xdotool key ctrl+z
shot 15-undone
asks_on_escape && { echo "Ctrl+Z did not give the list back as opened" >&2; exit 1; }
ended || { echo "the editor did not end on Escape after Ctrl+Z" >&2; exit 1; }

start_editor tour.msf
# Down and back up: the list is as opened, and Escape asks nothing.
xdotool windowfocus "$WID" key alt+l Home Down ctrl+Down ctrl+Up
asks_on_escape && { echo "a scale moved down and back up counted as a change" >&2; exit 1; }
ended || { echo "the editor did not end on Escape" >&2; exit 1; }

start_editor tour.msf
# Saved after a removal, Ctrl+Z makes the list differ from the file again.
xdotool windowfocus "$WID" key alt+l Home ctrl+Delete alt+s
BOX=$(wait_window '^Save')
xdotool type --delay 20 "$WORK/saved.msf"
xdotool key Return
sleep 1
xdotool windowfocus "$WID" key ctrl+z
asks_on_escape || { echo "Ctrl+Z after a save did not count as a change" >&2; exit 1; }
xdotool windowfocus "$WID" key Escape
wait_window '^Quenbar$' >/dev/null
xdotool key alt+n
ended || { echo "the editor did not end on No" >&2; exit 1; }
echo "undo gave back removed scales, and the question on leaving followed the list"

# The Scale window, on a file of real tunings named on the command line: F3
# on the first scale, then Down twice in the list (19 equal steps), and
# Escape in the Scale window closes it and leaves the main window open. The
# list is unchanged, so Escape then ends the program without a question.
# The Scale window's menu bar holds every command of the program: each of
# File, Edit, Scale, MIDI and Help opens with its Alt letter and shows its
# entries with their keys, and Escape closes it again; a command of each of
# the others runs (scale_menu_commands), and Help's "Keys…" opens the table
# of keys.
scale_menus_tour() { # shot-number scale-window-id
    local menu
    for menu in f:file e:edit s:scale i:midi l:help; do
        xdotool windowfocus "$2" key "alt+${menu%%:*}"
        sleep 0.4
        local popups="" id
        for id in $(xdotool search --onlyvisible --class quenbar 2>/dev/null); do
            if xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q -e MENU -e POPUP; then
                popups+=" $id"
            fi
        done
        if [[ -z "$popups" ]]; then
            echo "the ${menu#*:} menu of the Scale window did not open" >&2
            exit 1
        fi
        sleep 0.3
        /usr/bin/import -window root "$OUT/$1-menu-${menu#*:}-screen.png"
        echo "screenshot $OUT/$1-menu-${menu#*:}-screen.png"
        xdotool key Escape
        sleep 0.3
    done
    scale_menu_commands "$1" "$2"
    xdotool windowfocus "$2" key alt+l k
    local keys
    keys=$(wait_window '^Keys$')
    shot "$1-keys" "$keys"
    xdotool windowfocus "$keys" key Escape
    sleep 0.3
}

# Waits up to five seconds for a file to be written.
written() { # path
    for _ in $(seq 50); do [[ -s "$1" ]] && return 0; sleep 0.1; done
    return 1
}

# One command of each menu but Help, chosen from the Scale window's menu bar
# with its letters, and what it did checked: File's "Export scale…" writes
# the shown scale to the file named in the box; Edit's "Remove" takes the
# scale out of the list (the window goes on to the next one) and "Undo" brings
# it back; Scale's "Change scale…" opens its window, which Escape closes;
# MIDI's "Export MIDI tuning…" asks whether to export the whole list (No: the
# shown scale) and writes system-exclusive messages to the file named.
scale_menu_commands() { # shot-number scale-window-id
    local box title name
    title=$(xdotool getwindowname "$2")
    # "<scale> — Scale — Quenbar"
    name=${title%% — Scale*}
    xdotool windowfocus "$2" key alt+f e
    box=$(wait_window '^Save')
    shot "$1-file-export-box" "$box"
    xdotool key ctrl+a
    xdotool type --delay 20 "$WORK/exported.tun"
    xdotool key Return
    if ! written "$WORK/exported.tun" || ! grep -qF "$name" "$WORK/exported.tun"; then
        echo "File > Export scale… did not write \"$name\"" >&2
        exit 1
    fi
    cp "$WORK/exported.tun" "$OUT/$1-file-exported.tun"
    echo "File > Export scale… wrote $OUT/$1-file-exported.tun"

    local step letter result want now
    for step in "m removed other" "u undone same"; do
        read -r letter result want <<<"$step"
        xdotool windowfocus "$2" key alt+e "$letter"
        side_by_side "$1-edit-$result" "$2"
        now=$(xdotool getwindowname "$2")
        if [[ $want == same && $now != "$title" || $want == other && $now == "$title" ]]; then
            echo "the Scale window shows \"$now\" after Edit: $result" >&2
            exit 1
        fi
    done
    echo "Edit > Remove took \"$name\" out of the list, Edit > Undo brought it back"

    xdotool windowfocus "$2" key alt+s h
    box=$(wait_window '^Change scale')
    shot "$1-scale-change-scale" "$box"
    xdotool windowfocus "$box" key Escape
    sleep 0.5
    if xdotool search --onlyvisible --name '^Change scale' >/dev/null; then
        echo "the Change scale window opened from the Scale menu did not close on Escape" >&2
        exit 1
    fi
    echo "Scale > Change scale… opened its window"

    xdotool windowfocus "$2" key alt+i x
    box=$(wait_window '^Quenbar$')
    shot "$1-midi-export-question" "$box"
    xdotool key alt+n
    box=$(wait_window '^Save')
    xdotool key ctrl+a
    xdotool type --delay 20 "$WORK/tuning.syx"
    shot "$1-midi-export-box" "$box"
    xdotool key Return
    if ! written "$WORK/tuning.syx" ||
        [[ "$(head -c1 "$WORK/tuning.syx" | od -An -tx1 | tr -d ' ')" != f0 ||
            "$(tail -c1 "$WORK/tuning.syx" | od -An -tx1 | tr -d ' ')" != f7 ]]; then
        echo "MIDI > Export MIDI tuning… did not write system-exclusive messages" >&2
        exit 1
    fi
    cp "$WORK/tuning.syx" "$OUT/$1-midi-tuning.syx"
    echo "MIDI > Export MIDI tuning… wrote $(stat -c %s "$WORK/tuning.syx") bytes"
}

scale_window_tour() { # first-shot-number scale-factor
    start_editor tour-scales.msf "$2"
    xdotool windowfocus "$WID" key alt+l Home F3
    SWID=$(wait_window ' — Scale')
    # The window places itself beside the list, on the screen. The window
    # manager moves and frames both windows in its own time, slower on a busy
    # machine: the placement is judged once they have settled, or after 10 s.
    for _ in $(seq 50); do
        sleep 0.2
        (on_screen "$SWID" "the Scale window" 2>/dev/null) &&
            ! windows_overlap "$WID" "$SWID" && break
    done
    on_screen "$SWID" "the Scale window"
    if windows_overlap "$WID" "$SWID"; then
        echo "the Scale window covers the main window" >&2
        exit 1
    fi
    side_by_side "$1-scale-window-$2x" "$SWID"
    if [[ "$2" == 1 ]]; then
        scale_menus_tour "$1" "$SWID"
    fi
    xdotool windowfocus "$WID" key alt+l Down Down
    side_by_side "$(($1 + 1))-scale-follows-$2x" "$SWID"
    # Its Analysis page (Alt+A) on the just scale, compared with the meantone
    # scale: Alt+W and Down twice choose the second scale of the list.
    xdotool windowfocus "$WID" key alt+l Home
    xdotool windowfocus "$SWID" key alt+a alt+w Down Down
    shot "$1-analysis-$2x" "$SWID"
    xdotool windowfocus "$SWID" key Escape
    sleep 0.5
    if xdotool search --onlyvisible --name ' — Scale' >/dev/null; then
        echo "the Scale window did not close on Escape" >&2
        exit 1
    fi
    xdotool windowfocus "$WID" key Escape
    ended || { echo "the editor did not end on Escape after the Scale window closed" >&2; exit 1; }
}
scale_window_tour 10 1
# The same at 200 % scaling, on a screen large enough for both windows.
start_display 3400x1900
scale_window_tour 12 2

# Changing a scale: "Change scale…" (Alt+H) in the Scale window on the just
# scale, its degree 4 (5/4) typed as 81/64 in the degree table, heard with
# "Play scale", taken back with Ctrl+Z in the main window; then the octave
# stretched to 1202 cents (drawn first, then applied) and the just major scale
# rotated to its Dorian mode. The window must fit a screen of 1600 x 1000.
# The editor plays into a JACK server of the tour's own (dummy driver, no
# sound card), where a listener records "Play scale" and measures the edited
# degree: key 64 must sound 81/64 above C (261.6255653 Hz) within 2 cents.
change_tour() { # first-shot-number
    local jack_name=quenbar-tour-$$ jackd_pid listen_pid
    jackd --no-realtime -n "$jack_name" -d dummy -r 48000 -p 256 >"$OUT/jackd-$1.log" 2>&1 &
    jackd_pid=$!
    PIDS+=("$jackd_pid")
    if ! jack_wait -w -t 10 -s "$jack_name" >/dev/null 2>&1; then
        echo "the tour's JACK server did not start, see $OUT/jackd-$1.log" >&2
        exit 1
    fi
    (cd "$WORK" && JACK_DEFAULT_SERVER=$jack_name exec "$BIN" tour-scales.msf) \
        >"$OUT/quenbar-$1.log" 2>&1 &
    APP=$!
    PIDS+=("$APP")
    WID=$(xdotool search --sync --onlyvisible --name '^Quenbar$' | head -1)
    sleep 1
    xdotool windowfocus "$WID" key alt+l Home F3
    SWID=$(xdotool search --sync --onlyvisible --name ' — Scale' | head -1)
    side_by_side "$1-before-change" "$SWID"
    xdotool windowfocus "$SWID" key alt+h
    CWID=$(xdotool search --sync --onlyvisible --name '^Change scale' | head -1)
    sleep 0.5
    local size
    size=$(frame_geometry "$CWID")
    if ! echo "$size" | awk -F'[x+]' '{exit !($1 <= 1600 && $2 <= 1000)}'; then
        echo "the Change scale window ($size) does not fit 1600 x 1000" >&2
        exit 1
    fi
    xdotool windowmove "$CWID" 40 500
    # Degree 4 of the table: the fifth row, the Interval column.
    xdotool windowfocus "$CWID" key alt+n alt+d ctrl+Home Down Down Down Down Right
    xdotool type --delay 60 '81/64'
    xdotool key Return
    shot "$(($1 + 1))-degree-edited" "$CWID"
    # "Play scale" runs up from key 60 to 72 and back, 220 ms a key; the
    # listener waits for the editor's output to appear and records the run.
    JACK_DEFAULT_SERVER=$jack_name "$LISTENER" 7 331.11985608357014 2 \
        >"$OUT/listener-$1.log" 2>&1 &
    listen_pid=$!
    sleep 0.5
    xdotool windowfocus "$SWID" key alt+p
    sleep 3
    shot "$(($1 + 2))-degree-heard" "$SWID"
    if ! wait "$listen_pid"; then
        cat "$OUT/listener-$1.log" >&2
        echo "the edited degree was not heard at 81/64 above C" >&2
        exit 1
    fi
    echo "the edited degree: $(cat "$OUT/listener-$1.log")"
    xdotool windowfocus "$WID" key ctrl+z
    shot "$(($1 + 3))-degree-undone" "$CWID"
    # Whole scale: the third change of the list is the stretch.
    xdotool windowfocus "$CWID" key alt+w alt+h Home Down Down
    xdotool key alt+v ctrl+a
    xdotool type --delay 60 '1202.0'
    side_by_side "$(($1 + 4))-stretch-drawn" "$SWID"
    xdotool windowfocus "$CWID" key alt+a
    shot "$(($1 + 5))-stretched" "$SWID"
    # The just major scale, last in the list, rotated by one degree.
    xdotool windowfocus "$WID" key alt+l End
    sleep 0.5
    xdotool windowfocus "$CWID" key alt+h Home Down Down Down
    xdotool key alt+v ctrl+a
    xdotool type --delay 60 '1'
    xdotool key alt+a
    shot "$(($1 + 6))-rotated-to-dorian" "$CWID"
    xdotool windowfocus "$CWID" key Escape
    xdotool windowfocus "$SWID" key Escape
    sleep 0.5
    # The list changed: leave without saving.
    xdotool windowfocus "$WID" key Escape
    sleep 0.8
    xdotool key alt+n
    for _ in $(seq 50); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$APP" 2>/dev/null; then
        echo "the editor did not end after the changes" >&2
        exit 1
    fi
    kill "$jackd_pid"
    wait "$jackd_pid" 2>/dev/null || true
}
change_tour 20

# Making scales, on a screen of its own of 1600 x 1000: Ctrl+N opens "New
# scale", a rank-2 chain of quarter-comma meantone fifths (8 up, 3 down) is
# typed, seen and played with "Play scale", named and added; the list is saved
# (the file carries the recipe); "Lay across channels…" (Ctrl+L) makes 8
# copies, one Ctrl+Z takes all of them back, and as the list is then as
# saved, Escape ends the program without a question. Every window and box
# must fit that screen.
fits_small_screen() { # window id, what it is
    local size
    size=$(frame_geometry "$1")
    if ! echo "$size" | awk -F'[x+]' '{exit !($1 <= 1600 && $2 <= 1000 && $3 >= 0 && $4 >= 0 &&
                                              $1 + $3 <= 1600 && $2 + $4 <= 1000)}'; then
        echo "$2 ($size) does not fit a screen of 1600 x 1000" >&2
        exit 1
    fi
}
new_scale_tour() { # first-shot-number
    local big_display=$DISPLAY n=$((N + 1))
    while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
    export DISPLAY=:$n
    Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    PIDS+=($!)
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    PIDS+=($!)
    sleep 1
    (cd "$WORK" && exec "$BIN" tour-scales.msf) >"$OUT/quenbar-$1.log" 2>&1 &
    APP=$!
    PIDS+=("$APP")
    WID=$(xdotool search --sync --onlyvisible --name '^Quenbar$' | head -1)
    sleep 1
    fits_small_screen "$WID" "the main window"
    xdotool windowfocus "$WID" key ctrl+n
    NWID=$(xdotool search --sync --onlyvisible --name '^New scale' | head -1)
    sleep 0.5
    fits_small_screen "$NWID" "the New scale dialog"
    shot "$1-new-scale-opened" "$NWID"
    # The generator box chosen by its first letter: the rank-2 chain.
    xdotool windowfocus "$NWID" key alt+g r
    xdotool key alt+t ctrl+a
    xdotool type --delay 40 '696.578'
    xdotool key alt+s ctrl+a
    xdotool type --delay 40 '8'
    xdotool key alt+o ctrl+a
    xdotool type --delay 40 '3'
    xdotool key alt+n ctrl+a
    xdotool type --delay 40 'Quarter-comma meantone'
    xdotool key alt+p
    sleep 3
    shot "$(($1 + 1))-new-scale-meantone" "$NWID"
    xdotool key alt+a
    sleep 0.5
    if xdotool search --onlyvisible --name '^New scale' >/dev/null; then
        echo "Add did not close the New scale dialog" >&2
        exit 1
    fi
    shot "$(($1 + 2))-meantone-added"
    xdotool windowfocus "$WID" key alt+s
    SAVEWID=$(xdotool search --sync --onlyvisible --name '^Save As' | head -1)
    sleep 0.5
    fits_small_screen "$SAVEWID" "the save box"
    xdotool type --delay 20 "$WORK/made.msf"
    xdotool key Return
    for _ in $(seq 50); do [[ -s "$WORK/made.msf" ]] && break; sleep 0.1; done
    if ! grep -q 'Quarter-comma meantone' "$WORK/made.msf" ||
        ! grep -q 'Quenbar.Generator' "$WORK/made.msf"; then
        echo "the saved list lacks the new scale or its recipe" >&2
        exit 1
    fi
    cp "$WORK/made.msf" "$OUT/made.msf"
    sleep 0.5
    xdotool windowfocus "$WID" key ctrl+l
    LWID=$(xdotool search --sync --onlyvisible --name '^Lay across channels' | head -1)
    sleep 0.5
    fits_small_screen "$LWID" "the Lay across channels dialog"
    xdotool windowfocus "$LWID" key alt+l ctrl+a
    xdotool type --delay 40 '8'
    shot "$(($1 + 3))-lay-across-channels" "$LWID"
    xdotool key alt+a
    sleep 0.5
    shot "$(($1 + 4))-laid-across-channels"
    xdotool windowfocus "$WID" key ctrl+z
    shot "$(($1 + 5))-layout-undone"
    # The list is as saved again: Escape ends without asking.
    xdotool windowfocus "$WID" key Escape
    for _ in $(seq 50); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$APP" 2>/dev/null; then
        echo "the editor asked or stayed although the list was as saved" >&2
        exit 1
    fi
    export DISPLAY=$big_display
}
new_scale_tour 30

# "Retune MIDI through…" from the main window's context menu, on a screen of
# its own of 1600 x 1000, between a keyboard and a synthesizer on a JACK
# server of the tour's own: jack_midiseq plays key 64 on channel 1 every
# second and jack_midi_dump stands for the synthesizer. Started with Alt+S
# (MPE, the first method), key 64 of the list's channel 1 scale (5-limit just
# on C: 5/4 above C, 13.7 cents below 12-equal) must first arrive as key 64 bent to
# 8192 - 23 (e1 69 3f) on member channel 2; stopped with Alt+T, the member
# channels' bends go back to centre.
retune_tour() { # first-shot-number
    local big_display=$DISPLAY n=$((N + 1)) jack_name=quenbar-retune-tour-$$ jackd_pid dump
    while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
    export DISPLAY=:$n
    Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    PIDS+=($!)
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    PIDS+=($!)
    jackd --no-realtime -n "$jack_name" -d dummy -r 48000 -p 256 >"$OUT/jackd-$1.log" 2>&1 &
    jackd_pid=$!
    PIDS+=("$jackd_pid")
    if ! jack_wait -w -t 10 -s "$jack_name" >/dev/null 2>&1; then
        echo "the tour's JACK server did not start, see $OUT/jackd-$1.log" >&2
        exit 1
    fi
    dump=$OUT/retune-synth-$1.log
    JACK_DEFAULT_SERVER=$jack_name stdbuf -oL jack_midi_dump >"$dump" 2>&1 &
    PIDS+=($!)
    JACK_DEFAULT_SERVER=$jack_name jack_midiseq quenbar-keys 48000 0 64 12000 >/dev/null 2>&1 &
    PIDS+=($!)
    for _ in $(seq 100); do
        JACK_DEFAULT_SERVER=$jack_name jack_lsp 2>/dev/null | grep -q 'quenbar-keys' &&
            JACK_DEFAULT_SERVER=$jack_name jack_lsp 2>/dev/null | grep -q 'midi-monitor' && break
        sleep 0.1
    done
    (cd "$WORK" && JACK_DEFAULT_SERVER=$jack_name exec "$BIN" tour-scales.msf) \
        >"$OUT/quenbar-$1.log" 2>&1 &
    APP=$!
    PIDS+=("$APP")
    WID=$(xdotool search --sync --onlyvisible --name '^Quenbar$' | head -1)
    sleep 1
    click_at 150 170 3
    shot "$1-retune-in-menu"
    xdotool key t
    RWID=$(wait_window '^Retune MIDI through')
    # The ports are listed on a thread of their own.
    sleep 1.5
    fits_small_screen "$RWID" "the Retune MIDI through window"
    shot "$(($1 + 1))-retune-window" "$RWID"
    xdotool windowfocus "$RWID" key alt+s
    for _ in $(seq 50); do grep -q '91 40' "$dump" && break; sleep 0.1; done
    sleep 1.5
    shot "$(($1 + 2))-retune-running" "$RWID"
    if ! grep -q 'e1 69 3f' "$dump" || ! grep -q '91 40' "$dump"; then
        cat "$dump" >&2
        echo "the retuned key 64 did not reach the synthesizer as key 64 bent -13.7 cents" >&2
        exit 1
    fi
    xdotool windowfocus "$RWID" key alt+t
    sleep 0.5
    shot "$(($1 + 3))-retune-stopped" "$RWID"
    if ! grep -q 'e1 00 40' "$dump" || ! grep -q 'ef 00 40' "$dump"; then
        cat "$dump" >&2
        echo "Stop did not centre the member channels' bends" >&2
        exit 1
    fi
    echo "retuned through MIDI: key 64 went out as $(grep -m1 'e1 69 3f' "$dump") then" \
        "$(grep -m1 '91 40' "$dump"); stopped"
    xdotool windowfocus "$RWID" key Escape
    sleep 0.5
    # The list is unchanged: Escape ends the program without a question.
    xdotool windowfocus "$WID" key Escape
    for _ in $(seq 50); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$APP" 2>/dev/null; then
        echo "the editor did not end after the retuning window" >&2
        exit 1
    fi
    kill "$jackd_pid"
    wait "$jackd_pid" 2>/dev/null || true
    export DISPLAY=$big_display
}
retune_tour 40

if ((UPDATE_DOCS)); then
    mkdir -p "$ROOT/docs"
    cp "$OUT/5-moved-window.png" "$ROOT/docs/screenshot.png"
    cp "$OUT/10-scale-window-1x-both.png" "$ROOT/docs/scale-window.png"
    cp "$OUT/10-analysis-1x-window.png" "$ROOT/docs/analysis.png"
    cp "$OUT/31-new-scale-meantone-window.png" "$ROOT/docs/new-scale.png"
    echo "updated docs/screenshot.png, docs/scale-window.png, docs/analysis.png and docs/new-scale.png"
fi
