#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# debian_package_test.sh CPACK BUILD_DIR SCRATCH SOURCE_DIR VERSION COMPLETIONS_DIR ICON_SIZE...
#
# The Debian package of a release (hardened) build tree as a distribution
# would take it: lintian --pedantic finds no error and no warning, and no
# informational or pedantic tag but the one explained below; the AppStream metadata passes appstreamcli validate
# --pedantic; dpkg-deb -c lists the copyright, changelog, metainfo,
# completions and icons; the copyright is machine-readable and names the
# licence of COPYING; the changelog is Debian's, of this version; the
# programs are hardened, carry no .comment section and share the system's
# C++ library; the bash completion offers what --help lists. Every check
# runs; each failure is named, and any failure fails the test.
set -uo pipefail

cpack=$1 build=$2 scratch=$3 source=$4 version=$5 completions=$6
shift 6
sizes=("$@")

# Anything lintian reports, at any level, fails the test, but for one
# informational tag: spelling-error-in-binary for a "word" that is nowhere
# in the sources. The compiler stores short string constants as immediate
# values of instructions, 8 bytes at a time, and lintian reads their pieces
# as words: "ment" of "displacement", "LengH" of "Length". A misspelling
# that is really in a message is in the sources too, and still fails.
fragment_of_a_longer_word() {  # $1: the word lintian reports
  ! grep -rqwF --include='*.cpp' --include='*.h' --include='*.rc' -- "$1" \
    "$source/calc" "$source/report" "$source/draw" "$source/cli" "$source/platform" "$source/ui" "$source/res"
}

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

for tool in lintian appstreamcli dpkg-deb dpkg-parsechangelog readelf rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is not installed (scripts/install-deps)"; exit 1; }
done
[[ -r /usr/share/bash-completion/bash_completion ]] ||
  { echo "FAILED: bash-completion is not installed (scripts/install-deps)"; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAILED: cpack could not make the package"
  exit 1
fi
deb="$scratch/tubrix_${version}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || { ls "$scratch"; echo "FAILED: no package named ${deb##*/}"; exit 1; }
root="$scratch/root"
dpkg -x "$deb" "$root" || { echo "FAILED: dpkg -x could not unpack ${deb##*/}"; exit 1; }

# --- lintian: nothing but the allowed tags. ---
# Run as root it only adds a notice on standard error; its own exit status
# is not used, as the tags are checked one by one.
lintian --pedantic -I --no-cfg --color never "$deb" >"$scratch/lintian.log" 2>"$scratch/lintian.err"
while read -r level _ tag rest; do
  case $level in
    E: | W:) fail "lintian: $level $tag $rest" ;;
    I: | P: | X: | C:)
      if [[ $tag == spelling-error-in-binary ]] && fragment_of_a_longer_word "${rest%% *}"; then
        echo "lintian: $level $tag $rest: a piece of a longer string, not in the sources"
      else
        fail "lintian: $level $tag $rest"
      fi
      ;;
    N: | O: | "") ;;
    *) fail "lintian printed an unexpected line: $level $tag $rest" ;;
  esac
done <"$scratch/lintian.log"
if grep -v -e '^running with root privileges is not recommended!$' "$scratch/lintian.err" | grep -q .; then
  fail "lintian failed: $(cat "$scratch/lintian.err")"
fi

# --- What the package holds. ---
listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c could not list ${deb##*/}"
expected=(
  ./usr/share/doc/tubrix/copyright
  ./usr/share/doc/tubrix/changelog.gz
  ./usr/share/metainfo/org.example.tubrix.metainfo.xml
  "./usr/$completions/tubrix-calc"
  "./usr/$completions/tubrix-draw"
  ./usr/share/icons/hicolor/scalable/apps/tubrix.svg
)
for size in "${sizes[@]}"; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/tubrix.png")
done
for path in "${expected[@]}"; do
  line=$(awk -v path="$path" '$NF == path' <<<"$listing")
  if [[ -z $line ]]; then
    fail "dpkg-deb -c does not list $path"
  elif [[ $line != "-rw-r--r-- root/root "* ]]; then
    fail "$path is not a file of root's readable by all: $line"
  fi
done

# --- The copyright: machine-readable, one licence, the one of COPYING. ---
copyright="$root/usr/share/doc/tubrix/copyright"
if [[ -f $copyright ]]; then
  head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file does not begin with the machine-readable Format line"
  grep -qx 'Files: \*' "$copyright" || fail "the copyright file has no paragraph for every file"
  licences=$(grep '^License:' "$copyright" | sort -u)
  [[ $licences == "License: GPL-3+" ]] || fail "the copyright file names the licences: $licences"
  grep -q '"/usr/share/common-licenses/GPL-3"' "$copyright" ||
    fail "the copyright file does not point to the licence's text in /usr/share/common-licenses"
  cmp -s "$source/COPYING" /usr/share/common-licenses/GPL-3 ||
    fail "COPYING is not the text of the GNU GPL version 3 that Debian ships"
fi

# --- The changelog: Debian's format, this version first, reproducible. ---
changelog="$root/usr/share/doc/tubrix/changelog.gz"
if [[ -f $changelog ]]; then
  zcat "$changelog" >"$scratch/changelog" || fail "changelog.gz is not a valid gzip file"
  top=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version 2>&1)
  [[ $top == "$version" ]] || fail "the changelog's newest entry is \"$top\", not $version"
  [[ $(dpkg-parsechangelog -l "$scratch/changelog" -S Source 2>&1) == tubrix ]] ||
    fail "the changelog is not the changelog of tubrix"
  # Bytes 4 to 7 of a gzip file are its time stamp.
  [[ $(od -An -tx1 -j4 -N4 "$changelog" | tr -d ' \n') == 00000000 ]] ||
    fail "changelog.gz carries a time stamp"
  grep -q "tubrix-draw" "$scratch/changelog" || fail "the changelog does not carry CHANGELOG.md's changes"
fi

# --- AppStream: the metadata validates, and names the desktop entry. ---
metainfo="$root/usr/share/metainfo/org.example.tubrix.metainfo.xml"
if [[ -f $metainfo ]]; then
  # --no-net: the test must not depend on the network.
  problems=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) ||
    fail "appstreamcli validate --pedantic: $problems"
  grep -q '<launchable type="desktop-id">tubrix.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not name the desktop entry tubrix.desktop"
  [[ -f $root/usr/share/applications/tubrix.desktop ]] || fail "the desktop entry the metainfo names is missing"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo lists no release $version"
fi

# --- The scalable icon looks like the 256-pixel one. ---
svg="$root/usr/share/icons/hicolor/scalable/apps/tubrix.svg"
png="$root/usr/share/icons/hicolor/256x256/apps/tubrix.png"
if [[ -f $svg && -f $png ]]; then
  if rsvg-convert -w 256 -h 256 -b white "$svg" -o "$scratch/svg.png" 2>"$scratch/rsvg.err"; then
    if command -v compare >/dev/null; then
      convert "$png" -background white -flatten "$scratch/png.png"
      # RMSE as a fraction; the two differ only in how edges are smoothed.
      error=$(compare -metric RMSE "$scratch/svg.png" "$scratch/png.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
      awk -v e="$error" 'BEGIN { exit !(e < 0.08) }' ||
        fail "the scalable icon differs from the 256-pixel one (RMSE $error)"
    fi
  else
    fail "rsvg-convert cannot draw the scalable icon: $(cat "$scratch/rsvg.err")"
  fi
fi

# --- The programs: hardened, no .comment, the system's C++ library. ---
for program in tubrix tubrix-calc tubrix-draw; do
  binary="$root/usr/bin/$program"
  [[ -f $binary ]] || { fail "usr/bin/$program is missing"; continue; }
  # Whole outputs first: grep -q would stop reading them early.
  header=$(readelf -h "$binary") segments=$(readelf -lW "$binary") sections=$(readelf -SW "$binary")
  dynamic=$(readelf -dW "$binary") symbols=$(readelf --dyn-syms -W "$binary")
  grep -q 'Type: *DYN' <<<"$header" || fail "$program is not a position-independent executable"
  grep -q GNU_RELRO <<<"$segments" || fail "$program has no read-only relocations (relro)"
  grep -Eq 'BIND_NOW|FLAGS.*NOW' <<<"$dynamic" || fail "$program does not bind at start (now)"
  grep -q ' \.comment ' <<<"$sections" && fail "$program carries a .comment section"
  grep -q 'NEEDED.*libstdc++\.so' <<<"$dynamic" || fail "$program does not link libstdc++ dynamically"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
done
grep -Eq '(^|, )libstdc\+\+6( |,|$)' <<<"$(dpkg-deb -f "$deb" Depends)" ||
  fail "Depends does not name libstdc++6: $(dpkg-deb -f "$deb" Depends)"

# --- Bash completion, as bash-completion loads it for each program. ---
complete_line() {  # prints the completions of the line, space-separated
  bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion || exit 1
    source "$1" || exit 1
    COMP_LINE=$2 COMP_POINT=${#2}
    read -ra COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    complete -p "${COMP_WORDS[0]}" >/dev/null || exit 1
    function=$(complete -p "${COMP_WORDS[0]}" | sed "s/.* -F \([^ ]*\) .*/\1/")
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    ((${#COMPREPLY[@]})) && printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "
  ' completion "$root/usr/$completions/${1%% *}" "$1"
}
mkdir -p "$scratch/files/sub"
touch "$scratch/files/a.svg" "$scratch/files/b.pdf" "$scratch/files/c.txt"
while IFS='|' read -r line wanted; do
  got=$(cd "$scratch/files" && PATH="$root/usr/bin:$PATH" complete_line "$line")
  [[ $got == "$wanted" ]] || fail "completing \"$line\" offers \"$got\", not \"$wanted\""
done <<'EOF'
tubrix-calc --fo|--format 
tubrix-calc --format |csv json report table 
tubrix-calc --format=t|table 
tubrix-calc -o |a.svg b.pdf c.txt sub 
tubrix-calc --svg |a.svg sub 
tubrix-calc --rpm |
tubrix-calc --sheet|--sheet-thickness 
tubrix-draw --paper |a3 a4 legal letter tabloid 
tubrix-draw --output |a.svg b.pdf c.txt sub 
tubrix-draw --prof|--profile-only 
EOF
# Every option --help lists is offered.
for program in tubrix-calc tubrix-draw; do
  got=$(PATH="$root/usr/bin:$PATH" complete_line "$program --")
  for option in $("$root/usr/bin/$program" --help | grep -o '^  \(-[a-z], \)\?--[a-z-]*' | sed 's/.* //'); do
    [[ " $got" == *" $option "* ]] || fail "completing \"$program --\" does not offer $option: $got"
  done
done

if ((failures)); then
  echo "lintian said:"
  cat "$scratch/lintian.log"
  echo "$failures check(s) failed"
  exit 1
fi
echo "tubrix_${version} package: lintian, appstreamcli and every check passed"
