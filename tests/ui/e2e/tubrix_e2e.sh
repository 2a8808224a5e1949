#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end tests of the desktop program on a private X server (Xvfb),
# driven with the keyboard as a user drives it (xdotool).
#
#   tubrix_e2e.sh save  TUBRIX WM_CLOSE   type the defaults, Compute, Show,
#                                         Enter, Save to a typed file name;
#                                         the file must be the report
#   tubrix_e2e.sh close TUBRIX WM_CLOSE   a refusal message captioned with the
#                                         program's name, then the window
#                                         manager's close: exit status 0 and
#                                         no window left
#   tubrix_e2e.sh enter TUBRIX WM_CLOSE   the form opens with the keys in its
#                                         first input; Enter in an edit
#                                         computes, Enter on a focused button
#                                         presses it
#   tubrix_e2e.sh copies TUBRIX WM_CLOSE  a second start on the same display
#                                         hands over and says so; one on
#                                         another display, or with no room
#                                         for the lock, shows its own form
#   tubrix_e2e.sh patterns TUBRIX WM_CLOSE TUBRIX_DRAW
#                                         from the results, Patterns... and
#                                         Sweep... filled with keys and
#                                         mouse; the PDF, DXF, SVG and chart
#                                         saved must be tubrix-draw's bytes,
#                                         a refused value writes nothing,
#                                         and "Open when saved" hands the
#                                         file to the desktop's program
#   tubrix_e2e.sh options TUBRIX WM_CLOSE --help (-h) and --version (-V)
#                                         without a display; any other
#                                         argument is a usage error; no
#                                         display to open is one line and
#                                         status 1
#
# Exits 77 (skipped) when no X server can be started.
set -euo pipefail

mode=$1
program=$2
wm_close=$3
draw=${4:-}
# The expected report: the tests' shared text of the defaults' report.
report_header="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../support" && pwd)/default_report.h"

work=$(mktemp -d)
xvfb=""
app=""
others=()  # further programs and X servers a flow starts
program_env=()  # further NAME=VALUE the program starts with
# The inputs the program keeps for its next run go to the test's folder:
# every run starts from the defaults, whatever the user's own.
export XDG_CONFIG_HOME="$work/config"
cleanup() {
  [[ -n $app ]] && kill "$app" 2>/dev/null || true
  for pid in "${others[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts a private X server; its display name goes to $display and its
# process to $server.
new_display() {
  local tag=$1
  # Xvfb picks a free display itself and writes its number to fd 3.
  # -noreset: a display whose last client left takes the next one at once.
  Xvfb -displayfd 3 -screen 0 480x640x24 -nolisten tcp -noreset 3>"$work/display-$tag" \
    2>"$work/xvfb-$tag.log" &
  server=$!
  for _ in $(seq 100); do
    [[ -s $work/display-$tag ]] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  [[ -s $work/display-$tag ]] || { echo "Xvfb did not start; skipping" >&2; exit 77; }
  display=":$(head -n1 "$work/display-$tag")"
}

start_display() {
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
  new_display main
  xvfb=$server
  export DISPLAY=$display
}

# A clean environment of the program's own: its single-copy lock and Qt's
# runtime files go to the test's folder.
start_program() {
  mkdir -p "$work/tmp" "$work/runtime"
  chmod 700 "$work/runtime"
  env "${program_env[@]}" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C "$program" \
    >"$work/program.log" 2>&1 &
  app=$!
  form=$(wait_window '^Tubrix 1\.2$')
}

# The id of the visible window whose title matches, waiting up to 20 s.
wait_window() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1) ||
    fail "no window named $1"
  [[ -n $id ]] || fail "no window named $1"
  echo "$id"
}

# Waits up to 10 s until the window has the keyboard focus: a window shows
# before it takes the keys, and keys typed in between go to the window
# below it.
wait_focus() {
  for _ in $(seq 200); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] && return 0
    sleep 0.05
  done
  fail "window $1 did not take the keyboard focus"
}

wait_gone() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "window $1 did not close"
}

keys() { xdotool key --delay 30 "$@"; }
type_text() { xdotool type --delay 30 "$1"; }

# Waits up to 20 s for the program to end; its exit status goes to $status.
wait_exit() {
  for _ in $(seq 400); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$app" 2>/dev/null && fail "the program did not end"
  status=0
  wait "$app" || status=$?
  app=""
}

# The report of the defaults, one line per line of the string literal in
# the shared header (each written "...\n").
expected_report() {
  sed -n 's/^ *"\(.*\)\\n";\{0,1\}$/\1/p' "$report_header"
}

save_flow() {
  xdotool windowfocus --sync "$form"
  # The form opens with the keys in the first edit, its text selected.
  # Tab order as the template gives it: A propos, the eight edits top to
  # bottom, Compute, Show, Save. Tabbing into an edit selects its text.
  wait_focus "$form"
  type_text 124.9
  for value in 180.8 35 25 52 9800 27 1.6; do
    keys Tab
    type_text "$value"
  done
  keys Tab Return          # Compute
  keys Tab Return          # Show
  local outputs save_as
  outputs=$(wait_window '^Tubrix Outputs$')
  wait_focus "$outputs"
  keys Return              # OK: enables Save
  wait_gone '^Tubrix Outputs$'
  keys Tab Return          # Save
  save_as=$(wait_window '^Save As$')
  wait_focus "$save_as"
  type_text "$work/chamber"
  keys Return
  wait_gone '^Save As$'
  for _ in $(seq 100); do
    [[ -s $work/chamber.txt ]] && break
    sleep 0.05
  done
  diff <(expected_report) "$work/chamber.txt" || fail "the saved report differs"
  keys Escape              # closes the form
  wait_exit
  [[ $status -eq 0 ]] || fail "exit status $status"
}

close_flow() {
  xdotool windowfocus --sync "$form"
  wait_focus "$form"
  type_text 0              # no displacement: the first edit has the keys
  keys Tab Tab Tab Tab Tab Tab Tab Tab Return   # Compute
  local message
  message=$(wait_window '^tubrix$')  # the message box, captioned with the program's name
  wait_focus "$message"
  keys Return
  wait_gone '^tubrix$'
  "$wm_close" "$form" || fail "cannot send WM_DELETE_WINDOW"
  wait_exit
  [[ $status -eq 0 ]] || fail "exit status $status"
  local left
  left=$(xdotool search --name '.' 2>/dev/null | wc -l || true)
  [[ $left -eq 0 ]] || fail "$left window(s) left behind"
}

# Enter as a keyboard user meets it. The focus starts in the first edit,
# its text selected; Enter there must compute, not open the about box.
enter_flow() {
  xdotool windowfocus --sync "$form"
  wait_focus "$form"
  type_text 124.9          # over the selected "124.90" of Displacement
  keys Return              # Compute, the form's default button
  sleep 0.5
  if xdotool search --onlyvisible --name '^A Propos Tubrix$' >/dev/null 2>&1; then
    fail "Enter in an edit opened the about box"
  fi
  # Show is enabled only after a Compute: the tab stops after the first
  # edit are the seven other edits, Compute and Show.
  keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Return
  local outputs about
  outputs=$(wait_window '^Tubrix Outputs$')
  wait_focus "$outputs"
  keys Return              # OK
  wait_gone '^Tubrix Outputs$'
  wait_focus "$form"
  keys Tab Tab Return      # Save, then A propos, pressed by Enter
  about=$(wait_window '^A Propos Tubrix$')
  wait_focus "$about"
  keys Return
  wait_gone '^A Propos Tubrix$'
  keys Escape
  wait_exit
  [[ $status -eq 0 ]] || fail "exit status $status"
}

# Counts the visible forms on a display.
forms_on() { DISPLAY=$1 xdotool search --onlyvisible --name '^Tubrix 1\.2$' 2>/dev/null | wc -l; }

# form_on DISPLAY PID: waits up to 20 s for one form on DISPLAY while the
# program PID runs; false when none comes.
form_on() {
  for _ in $(seq 200); do
    [[ $(forms_on "$1") -eq 1 ]] && return 0
    kill -0 "$2" 2>/dev/null || break
    sleep 0.1
  done
  [[ $(forms_on "$1") -eq 1 ]]
}

copies_flow() {
  # The same user on the same display: the second copy hands over.
  local second_status=0
  TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C timeout 30 "$program" \
    >"$work/second.out" 2>"$work/second.err" || second_status=$?
  [[ $second_status -eq 0 ]] || fail "the second copy ended with status $second_status"
  grep -qx "tubrix: already running on this display; its window was brought to the front." \
    "$work/second.err" || fail "the second copy did not say it handed over: $(cat "$work/second.err")"
  [[ $(forms_on "$DISPLAY") -eq 1 ]] || fail "a second form came up on the same display"

  # The same user on another display gets a form of its own there.
  local other other_server other_app
  new_display other
  other=$display
  other_server=$server
  others+=("$other_server")
  DISPLAY=$other TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C "$program" \
    >"$work/other.log" 2>&1 &
  other_app=$!
  others+=("$other_app")
  form_on "$other" "$other_app" || fail "no form on the other display: $(cat "$work/other.log")"
  kill "$other_app"
  wait "$other_app" 2>/dev/null || true

  # No room for the lock (nothing can be created in /proc): it still starts.
  DISPLAY=$other TMPDIR=/proc XDG_RUNTIME_DIR=/proc LC_ALL=C "$program" >"$work/alone.log" 2>&1 &
  other_app=$!
  others+=("$other_app")
  form_on "$other" "$other_app" || fail "no form without a lock: $(cat "$work/alone.log")"
  kill "$other_app"
  wait "$other_app" 2>/dev/null || true
  kill "$other_server" 2>/dev/null || true

  xdotool windowfocus --sync "$form"
  wait_focus "$form"
  keys Escape
  wait_exit
  [[ $status -eq 0 ]] || fail "exit status $status"
}

# --help and --version answer without any display; a bad option is a usage
# error.
options_flow() {
  local out status_help status_version status_bad=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help) || fail "--help failed"
  [[ $out == "usage: tubrix "* ]] || fail "--help printed: $out"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version) || fail "--version failed"
  [[ $(head -n1 <<<"$out") =~ ^tubrix\ [0-9]+(\.[0-9]+)+$ ]] || fail "--version printed: $out"
  grep -q "^License GPL-3.0-or-later" <<<"$out" || fail "--version names no licence: $out"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" -h) || fail "-h failed"
  [[ $out == "usage: tubrix "* ]] || fail "-h printed: $out"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" -V) || fail "-V failed"
  [[ $(head -n1 <<<"$out") =~ ^tubrix\ [0-9]+(\.[0-9]+)+$ ]] || fail "-V printed: $out"
  local bad said
  for bad in --bogus:'unknown option "--bogus"' -x:'unknown option "-x"' \
    -:'unexpected argument "-"'; do
    said=${bad#*:}
    bad=${bad%%:*}
    status_bad=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$bad" >"$work/bad.out" 2>"$work/bad.err" ||
      status_bad=$?
    [[ $status_bad -eq 2 ]] || fail "$bad ended with status $status_bad"
    [[ ! -s $work/bad.out ]] || fail "$bad wrote to standard output"
    [[ $(head -n1 "$work/bad.err") == "tubrix: $said" ]] || fail "$bad said: $(cat "$work/bad.err")"
  done
  # No display to open: one line that says so, status 1, no abort.
  local status_none=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >"$work/none.out" \
    2>"$work/none.err" || status_none=$?
  [[ $status_none -eq 1 ]] || fail "without a display: status $status_none"
  [[ $(cat "$work/none.err") == "tubrix: cannot open display" ]] ||
    fail "without a display it said: $(cat "$work/none.err")"
  # A display that is set but does not answer is named.
  status_none=0
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=/nonexistent/x:0 "$program" \
    >"$work/none.out" 2>"$work/none.err" || status_none=$?
  [[ $status_none -eq 1 ]] || fail "with a dead display: status $status_none"
  [[ $(cat "$work/none.err") == 'tubrix: cannot open display "/nonexistent/x:0"' ]] ||
    fail "with a dead display it said: $(cat "$work/none.err")"
  [[ ! -s $work/none.out ]] || fail "without a display it wrote to standard output"
}

# click_at WINDOW WIDTH HEIGHT X Y: a click of the mouse at X,Y in dialog
# units of a window whose template is WIDTH by HEIGHT units: the window's
# size on the screen gives the units' size in pixels, whatever the scale.
click_at() {
  local geometry left top width height
  geometry=$(xwininfo -id "$1")
  left=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
  top=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
  width=$(awk '/Width:/ {print $2}' <<<"$geometry")
  height=$(awk '/Height:/ {print $2}' <<<"$geometry")
  xdotool mousemove --sync $((left + $4 * width / $2)) $((top + $5 * height / $3)) click 1
}

# The desktop's default program for PDF and SVG (and, should one be asked
# for, DXF and text) is a viewer of the test's own, found the way xdg-open
# finds one: its desktop entry in the user's data folder, the default in
# the user's mimeapps.list. It writes down every file it is asked to open.
desktop_viewer() {
  mkdir -p "$work/xdg/data/applications" "$work/xdg/config"
  printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$work" >"$work/viewer"
  chmod +x "$work/viewer"
  local types="application/pdf image/svg+xml image/vnd.dxf application/dxf text/plain"
  {
    echo "[Desktop Entry]"
    echo "Type=Application"
    echo "Name=Viewer of the tests"
    echo "Exec=$work/viewer %f"
    echo "MimeType=$(tr ' ' ';' <<<"$types");"
  } >"$work/xdg/data/applications/tubrix-test-viewer.desktop"
  {
    echo "[Default Applications]"
    for type in $types; do echo "$type=tubrix-test-viewer.desktop"; done
  } >"$work/xdg/config/mimeapps.list"
  # No desktop session: xdg-open and Qt take the generic, XDG way.
  unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID BROWSER
  program_env=(XDG_DATA_HOME="$work/xdg/data" XDG_CONFIG_HOME="$work/xdg/config")
}

# Waits up to 10 s for a file to be written.
wait_file() {
  for _ in $(seq 200); do
    [[ -s $1 ]] && return 0
    sleep 0.05
  done
  fail "$1 was not written"
}

# same_as_draw FILE OPTION...: FILE holds what tubrix-draw writes for the
# default design and the options.
same_as_draw() {
  local file=$1 ending=${1##*.}
  shift
  "$draw" "$@" -o "$work/expected.$ending" || fail "tubrix-draw $* failed"
  cmp -s "$file" "$work/expected.$ending" || fail "$(basename "$file") differs from tubrix-draw $*"
}

# Replaces the text of the edit that has the keys.
retype() {
  keys ctrl+a
  type_text "$1"
}

# The templates' sizes in dialog units, for the mouse.
results_size=(156 129)
patterns_size=(156 219)

# Patterns... from the results dialog, with the mouse. (With no window
# manager, a closed dialog gives the keys back to no window: the mouse
# goes where the keys cannot.)
open_patterns() {
  click_at "$results" "${results_size[@]}" 127 52
  patterns=$(wait_window '^Patterns$')
  wait_focus "$patterns"
}

# save_as NAME TYPES_DOWN: types the name and goes TYPES_DOWN entries down
# the list of types, then saves.
save_as() {
  local save
  save=$(wait_window '^Save As$')
  wait_focus "$save"
  type_text "$1"
  if [[ $2 -gt 0 ]]; then
    keys Tab
    for _ in $(seq "$2"); do keys Down; done
  fi
  keys Return
  wait_gone '^Save As$'
}

patterns_flow() {
  xdotool windowfocus --sync "$form"
  wait_focus "$form"
  keys Return              # Compute, the defaults
  keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Return   # Show
  results=$(wait_window '^Tubrix Outputs$')
  local bends=(--bend header=30/3 --bend belly=45/3@-90 --seam-at top)
  local pieces=(--sheet-thickness 1 --seam-allowance 5 --max-sweep 120 "${bends[@]}" --units in)

  # Every field, in the tab order, as a builder fills them; the PDF is
  # named without an ending and takes the type's, the first offered.
  open_patterns
  retype 1                 # sheet thickness
  keys Tab; retype 5       # seam allowance
  keys Tab; retype 0       # weld gap
  keys Tab; retype 120     # largest sweep
  keys Tab; retype "header=30/3; belly=45/3@-90"
  keys Tab Home Down Down  # seams: top
  keys Tab Home Down Down  # paper: Letter
  keys Tab Down            # units: in (the custom size is not taken)
  keys Tab Home            # DXF outlines: polylines
  click_at "$patterns" "${patterns_size[@]}" 20 191   # Open when saved
  keys Return
  wait_gone '^Patterns$'
  save_as "$work/chamber" 0
  wait_file "$work/chamber.pdf"
  same_as_draw "$work/chamber.pdf" "${pieces[@]}" --paper letter

  # The fields are remembered, "Open when saved" too; the SVG is named
  # with its ending.
  open_patterns
  keys Return
  save_as "$work/chamber.svg" 0
  wait_file "$work/chamber.svg"
  same_as_draw "$work/chamber.svg" "${pieces[@]}"

  # A DXF of lines and arcs, its type chosen in the list, not opened.
  open_patterns
  keys Tab Tab Tab Tab Tab Tab Tab Tab Down   # DXF outlines: lines and arcs
  click_at "$patterns" "${patterns_size[@]}" 20 191   # Open when saved, off
  keys Return
  save_as "$work/cutter" 1
  wait_file "$work/cutter.dxf"
  same_as_draw "$work/cutter.dxf" "${pieces[@]}" --dxf-entities lines

  # A weld gap beyond 10 mm: the message, the dialog stays, nothing new.
  local before
  before=$(ls "$work")
  open_patterns
  keys Tab Tab; retype 12
  keys Return
  local message
  message=$(wait_window '^tubrix$')
  wait_focus "$message"
  keys Return
  wait_gone '^tubrix$'
  xdotool search --onlyvisible --name '^Patterns$' >/dev/null || fail "the refusal closed the dialog"
  xdotool windowfocus --sync "$patterns"
  wait_focus "$patterns"
  keys Escape
  wait_gone '^Patterns$'
  [[ $(ls "$work") == "$before" ]] || fail "a refused value wrote a file"

  # Sweep...: the chart of the port width, saved as SVG from the list.
  click_at "$results" "${results_size[@]}" 127 69
  local sweep
  sweep=$(wait_window '^Sweep$')
  wait_focus "$sweep"
  keys Home Down Down      # Exhaut port width
  keys Tab; retype 30
  keys Tab; retype 45
  keys Tab; retype 0.5
  keys Return
  wait_gone '^Sweep$'
  save_as "$work/width" 1
  wait_file "$work/width.svg"
  same_as_draw "$work/width.svg" --sweep port-width=30:45:0.5

  # Opened: the PDF and the SVG, each once, and nothing else.
  for _ in $(seq 200); do
    [[ -f $work/opened && $(wc -l <"$work/opened") -ge 2 ]] && break
    sleep 0.05
  done
  sleep 0.3                # time for an opening that should not be
  diff <(printf '%s\n' "$work/chamber.pdf" "$work/chamber.svg") <(cat "$work/opened" 2>/dev/null) ||
    fail "the files opened differ"

  click_at "$results" "${results_size[@]}" 142 14   # OK
  wait_gone '^Tubrix Outputs$'
  xdotool windowfocus --sync "$form"
  wait_focus "$form"
  keys Escape
  wait_exit
  [[ $status -eq 0 ]] || fail "exit status $status"
}

if [[ $mode == options ]]; then
  options_flow
  echo "PASS: $mode"
  exit 0
fi

start_display
[[ $mode == patterns ]] && desktop_viewer
start_program
case $mode in
  save) save_flow ;;
  close) close_flow ;;
  enter) enter_flow ;;
  copies) copies_flow ;;
  patterns) patterns_flow ;;
  *) fail "unknown mode $mode" ;;
esac
echo "PASS: $mode"
