# shellcheck shell=bash
# Shared by the scripts in tools/: where the programs are, how one run is
# made, and how the figures are read back from its report.  Sourced, not run.

tools_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root_dir=$(cd "$tools_dir/.." && pwd)

# The programs: $TASSIN and $KORVEL if set, else those of the build/ tree.
TASSIN=${TASSIN:-$root_dir/build/tassin}
KORVEL=${KORVEL:-$root_dir/build/korvel}
# The runs happen in directories of their own, so relative paths are fixed now.
case $TASSIN in /*) ;; *) TASSIN=$PWD/$TASSIN ;; esac
case $KORVEL in /*) ;; *) KORVEL=$PWD/$KORVEL ;; esac

die() { echo "${0##*/}: $*" >&2; exit 2; }

need_gnuplot() {
  command -v gnuplot >/dev/null 2>&1 ||
    die "gnuplot not found (Debian: apt-get install gnuplot-nox)"
}

need_program() {
  [ -x "$1" ] || die "$1 not found: build first, or set TASSIN / KORVEL"
}

# run_program EXE DIR ANSWERS...: runs EXE in DIR (created) with the answers,
# one a line, as its dialog; the console output goes to DIR/report.txt.
# The programs end every run with a nonzero status, so success is judged by
# the report, which a complete run always prints.
run_program() {
  local exe=$1 dir=$2
  shift 2
  mkdir -p "$dir"
  (cd "$dir" && printf '%s\n' "$@" | "$exe" >report.txt) || true
  grep -q 'E R G E B N I S' "$dir/report.txt" ||
    die "$exe gave no report in $dir (answers: $*)"
}

# report_field FILE LABEL: what follows "LABEL = " in the report, up to the
# next blank (so "h = 0.1   tau = 0.1" gives 0.1 for both labels).
report_field() {
  tr '\r' '\n' <"$1" | awk -v key="$2 = " '
    index($0, key) { s = substr($0, index($0, key) + length(key));
                     sub(/ .*/, "", s); print s; exit }'
}

# report_method FILE: the text after "Problem: " in the report (method and
# solver as the program names them).
report_method() {
  tr '\r' '\n' <"$1" | awk '
    /Problem: / { s = substr($0, index($0, "Problem: ") + 9);
                  sub(/[ ,]+$/, "", s); print s; exit }'
}
