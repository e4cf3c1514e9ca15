#!/usr/bin/env bash
# tassin's reported computing time ("Rechenzeit") on the benchmarks' problems,
# for tassin and for tassin_literal (the same program on the literal loops),
# with the solver's progress lines going to a pipe as a user's would.  Also
# checks that both give the same transcript (time masked) and the same x.dat.
# Usage: bench/tassin_times.sh BUILD_DIR [REPEATS]
set -euo pipefail
build=$1
repeats=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# solver d N point (solver: 1 gauss, 2 band, 3 gradient, 4 CG)
problems=(
  "4 3 100 50 50 50" "4 3 128 64 64 64" "4 2 256 128 128" "4 2 512 256 256"
  "3 3 32 16 16 16" "3 2 64 32 32"
  "2 3 24 12 12 12" "2 3 32 16 16 16" "2 2 200 100 100"
  "1 1 2000 1000" "1 1 4000 2000"
)
names=("" "gauss" "gauss_band" "gradient" "cg")

seconds() { sed -n 's/^o  Rechenzeit: \(.*\)s$/\1/p' "$1"; }

median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

printf '%-12s %-10s %12s %12s %8s\n' solver grid "tassin [s]" "literal [s]" ratio
for p in "${problems[@]}"; do
  read -r solver d N point <<<"$p"
  input=$(printf '%s\n%s\n%s\n%s\n1\n' "$d" "$N" "$solver" "$point")
  fast=() literal=()
  for ((r = 0; r < repeats; r++)); do
    for prog in tassin tassin_literal; do
      dir="$work/$prog"
      mkdir -p "$dir"
      (cd "$dir" && printf '%s' "$input" | "$build/$prog" | cat >out.txt) || true
    done
    if ! cmp -s "$work/tassin/x.dat" "$work/tassin_literal/x.dat" ||
       ! diff -q <(sed 's/Rechenzeit: .*s$/T/' "$work/tassin/out.txt") \
                 <(sed 's/Rechenzeit: .*s$/T/' "$work/tassin_literal/out.txt") >/dev/null; then
      echo "tassin_times: output differs for: $p" >&2
      exit 1
    fi
    fast+=("$(seconds "$work/tassin/out.txt")")
    literal+=("$(seconds "$work/tassin_literal/out.txt")")
  done
  f=$(printf '%s\n' "${fast[@]}" | median)
  l=$(printf '%s\n' "${literal[@]}" | median)
  printf '%-12s %-10s %12s %12s %8s\n' "${names[$solver]}" "d$d/N$N" "$f" "$l" \
    "$(awk -v f="$f" -v l="$l" 'BEGIN { if (f > 0) printf "%.2f", l / f; else print "-" }')"
done
