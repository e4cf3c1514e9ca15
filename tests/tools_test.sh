#!/usr/bin/env bash
# The picture tools on small runs of both programs: every picture they make
# must be a complete, well-formed image of the asked size (an animation with
# one frame per frame of the script), the convergence study must find the
# closed-form errors and order 2, and the comparison of the time integrators
# the closed-form amplitudes.
# usage: tools_test.sh TASSIN KORVEL; exit 77 (skipped) without gnuplot.
set -uo pipefail
TASSIN=$(realpath "$1") KORVEL=$(realpath "$2")
export TASSIN KORVEL
tools=$(cd "$(dirname "$0")/../tools" && pwd)
if ! command -v gnuplot >/dev/null 2>&1; then
  echo "SKIPPED: gnuplot is not installed (Debian: gnuplot-nox)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# png_size FILE: "WIDTH HEIGHT" if FILE is a whole PNG: the signature, an
# IHDR chunk first, every chunk length in bounds, IEND last and at the end.
png_size() {
  od -An -v -tu1 "$1" 2>/dev/null | awk '
    { for (i = 1; i <= NF; i++) b[n++] = $i }
    function be4(p) { return ((b[p] * 256 + b[p+1]) * 256 + b[p+2]) * 256 + b[p+3] }
    function type(p) { return sprintf("%c%c%c%c", b[p], b[p+1], b[p+2], b[p+3]) }
    END {
      split("137 80 78 71 13 10 26 10", sig, " ")
      for (i = 1; i <= 8; i++) if (b[i-1] != sig[i]) exit 1
      if (type(12) != "IHDR") exit 1
      w = be4(16); h = be4(20)
      for (p = 8; p + 12 <= n; p += len + 12) {
        len = be4(p); t = type(p + 4)
        if (p + 12 + len > n) exit 1
        if (t == "IEND") { if (p + 12 != n) exit 1; print w, h; exit 0 }
      }
      exit 1
    }'
}

# gif_info FILE: "WIDTH HEIGHT FRAMES" if FILE is a whole GIF: header,
# colour tables, extension and image blocks with their sub-blocks, and the
# trailer as the last byte.
gif_info() {
  od -An -v -tu1 "$1" 2>/dev/null | awk '
    { for (i = 1; i <= NF; i++) b[n++] = $i }
    function skip_blocks() {  # data sub-blocks up to the empty one
      while (p < n && b[p] != 0) p += b[p] + 1
      if (p >= n) exit 1
      p++
    }
    END {
      if (sprintf("%c%c%c%c%c%c", b[0], b[1], b[2], b[3], b[4], b[5]) !~ /^GIF8[79]a$/) exit 1
      w = b[6] + 256 * b[7]; h = b[8] + 256 * b[9]
      p = 13
      if (b[10] >= 128) p += 3 * 2 ^ (b[10] % 8 + 1)
      frames = 0
      while (p < n) {
        if (b[p] == 59) { if (p + 1 != n) exit 1; print w, h, frames; exit 0 }
        else if (b[p] == 33) { p += 2; skip_blocks() }
        else if (b[p] == 44) {
          flags = b[p + 9]; p += 10
          if (flags >= 128) p += 3 * 2 ^ (flags % 8 + 1)
          p++  # LZW minimum code size
          skip_blocks(); frames++
        } else exit 1
      }
      exit 1
    }'
}

expect_png() {  # FILE WIDTH HEIGHT
  local got
  got=$(png_size "$1") || { fail "$1 is missing or no whole PNG"; return; }
  [ "$got" = "$2 $3" ] || fail "$1 is $got pixels, not $2 $3"
}

expect_gif() {  # FILE WIDTH HEIGHT FRAMES
  local got
  got=$(gif_info "$1") || { fail "$1 is missing or no whole GIF"; return; }
  [ "$got" = "$2 $3 $4" ] || fail "$1: width height frames $got, not $2 $3 $4"
}

expect_absent() { [ ! -e "$1" ] || fail "$1 made from a file without data"; }

# run NAME PROGRAM ANSWERS...: one run in $work/NAME, its report kept.
run() {
  local dir=$work/$1 exe=$2
  shift 2
  mkdir -p "$dir"
  (cd "$dir" && printf '%s\n' "$@" | "$exe" >report.txt)
  grep -q 'E R G E B N I S' "$dir/report.txt" || fail "no report from $exe $*"
}

# --- tools/plot -----------------------------------------------------------
# tassin writes only x.dat: a curve for d = 1, the plane of a cube for d = 3.
run t1 "$TASSIN" 1 9 2 5 1
"$tools/plot" "$work/t1" >/dev/null || fail "plot of the tassin run, d = 1"
expect_png "$work/t1/x.png" 640 480
expect_absent "$work/t1/t.png"
expect_absent "$work/t1/xt.gif"

run t3 "$TASSIN" 3 5 2 "3 3 2" 1
"$tools/plot" -s 320,240 -o "$work/out" -p d3- "$work/t3" >/dev/null ||
  fail "plot of the tassin run, d = 3"
expect_png "$work/out/d3-x.png" 320 240

# korvel, d = 1, m = 100, a frame every 10 steps: 11 frames.
run k1 "$KORVEL" 1 9 100 4 2 5 50 10 1
"$tools/plot" -s 400,300 "$work/k1" >/dev/null 2>&1 || fail "plot of the korvel run, d = 1"
expect_png "$work/k1/x.png" 400 300
expect_png "$work/k1/t.png" 400 300
expect_gif "$work/k1/xt.gif" 400 300 11

# korvel, d = 2: the measuring time lies beyond the last step, so x.dat is
# empty; m_incr beyond m leaves frame 0 alone, its data open to the end.
run k2 "$KORVEL" 2 5 20 3 "3 3" 25 30 1
"$tools/plot" -s 320,240 "$work/k2" >/dev/null 2>&1 || fail "plot of the korvel run, d = 2"
expect_absent "$work/k2/x.png"
expect_png "$work/k2/t.png" 320 240
expect_gif "$work/k2/xt.gif" 320 240 1

# --- tools/convergence ----------------------------------------------------
# The band elimination gives the discrete solution, whose centre value is
# (pi*h/2)^2 / sin^2(pi*h/2) in every dimension; u_ip carries six digits.
# For d = 3 the band limit sends N = 19 to the CG method.
{
  "$tools/convergence" -d "1 2" -N "9 19 39" -o "$work/conv" &&
    "$tools/convergence" -d 3 -N "9 19" -L 200000
} >"$work/conv.txt" 2>&1 || fail "convergence: $(cat "$work/conv.txt")"
expect_png "$work/conv/convergence.png" 640 480
awk '
  $1 ~ /^[123]$/ {
    rows++; pi = 3.141592653589793; a = pi * $3 / 2
    exact = a * a / (sin(a) * sin(a)) - 1
    if ($3 != 1 / ($2 + 1)) { print "FAIL: convergence: h = " $3 " for N = " $2; bad++ }
    if ($6 - exact > 6e-6 || exact - $6 > 6e-6) {
      print "FAIL: convergence: d = " $1 ", N = " $2 ": error " $6 ", closed form " exact; bad++ }
    want = ($1 == 3 && $2 == 19) ? "CG" : "band"
    if ($4 != want) { print "FAIL: convergence: d = " $1 ", N = " $2 " solved by " $4; bad++ }
    if ($7 != "-" && ($7 < 1.9 || $7 > 2.1)) {
      print "FAIL: convergence: d = " $1 ", N = " $2 ": order " $7; bad++ }
    if ($7 != "-") orders++
  }
  END {
    if (rows != 8 || orders != 5) { print "FAIL: convergence: " rows " rows, " orders " orders"; bad++ }
    exit bad > 0
  }' "$work/conv.txt" || { failures=$((failures + 1)); cat "$work/conv.txt"; }

# --- tools/compare --------------------------------------------------------
# At the centre the discrete standing wave has the amplitude A = pi/w with
# w = (2/h) sin(pi*h/2) (d = 1).  Per step explicit Euler multiplies it by
# g = sqrt(1 + tau^2 w^2) and implicit Euler divides it by g; the other two
# keep it.  The last period [8, 10] holds the largest |u| between t = 8 and 10.
"$tools/compare" -d 1 -N 9 -m 1000 -o "$work/cmp" >"$work/cmp.txt" 2>&1 ||
  fail "compare: $(cat "$work/cmp.txt")"
expect_png "$work/cmp/compare.png" 720 480
awk '
  BEGIN { pi = 3.141592653589793; h = 0.1; tau = 0.01
          w = 2 / h * sin(pi * h / 2); A = pi / w; g2 = 1 + tau * tau * w * w }
  function within(what, x, lo, hi) {
    if (x < lo || x > hi) { print "FAIL: compare: " what " amplitude " x " not in " lo ".." hi; bad++ }
  }
  /^explizite Euler/   { rows++; within("explicit Euler", $NF, A * g2 ^ 400, A * g2 ^ 500) }
  /^implizite Euler/   { rows++; within("implicit Euler", $NF, A / g2 ^ 500, A / g2 ^ 400) }
  /^Expl\/impl. Euler/ { rows++; within("explicit/implicit Euler", $NF, A * 0.999, A * 1.001) }
  /^implizite Mittel/  { rows++; within("implicit midpoint rule", $NF, A * 0.999, A * 1.001) }
  / 10 / { ends++ }
  END { if (rows != 4 || ends != 4) { print "FAIL: compare: " rows " methods, " ends " reach t = 10"; bad++ }
        exit bad > 0 }' "$work/cmp.txt" || { failures=$((failures + 1)); cat "$work/cmp.txt"; }

# --- refused use ----------------------------------------------------------
# Odd N only (the centre must be a grid point), and a run directory that exists.
while IFS='|' read -r what cmd; do
  out=$(eval "$cmd" 2>&1)
  status=$?
  [ "$status" = 2 ] || fail "$what: status $status, not 2"
  [ -n "$out" ] || fail "$what: no message"
done <<EOF
convergence with even N|"$tools/convergence" -d 1 -N "10"
compare with even N|"$tools/compare" -N 10
plot of a missing directory|"$tools/plot" "$work/none"
plot with an unknown option|"$tools/plot" -x
EOF

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all picture tools checks passed"
