#!/usr/bin/env bash
# Builds the benchmarks and measures everything of docs/performance.md on
# one core: fd_bench (medians of 5 repetitions, JSON in build-bench/), then
# tassin's reported computing time against tassin_literal, then the tables.
# Usage: bench/run.sh [CORE]   (default core 0; pick one that is otherwise quiet)
set -euo pipefail
cd "$(dirname "$0")/.."
core=${1:-0}
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DFD_BENCH=ON -DFD_TESTS=OFF
cmake --build build-bench -j "$(nproc)"
export OPENBLAS_NUM_THREADS=1
taskset -c "$core" ./build-bench/fd_bench --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true \
  --benchmark_out=build-bench/run.json --benchmark_out_format=json
taskset -c "$core" bench/tassin_times.sh "$PWD/build-bench" 3 | tee build-bench/tassin_times.txt
python3 bench/table.py build-bench/run.json build-bench/tassin_times.txt | tee build-bench/tables.md
