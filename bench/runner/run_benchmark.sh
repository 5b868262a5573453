#!/usr/bin/env bash
# Times the runner against its floor and GoogleTest, as whole processes, with hyperfine:
#   - 10,000 trivial tests: the runner program, the bare program (per test one named thread
#     started and joined, one line written) and a GoogleTest program, at --test-threads 1
#     and at the default thread count (GoogleTest runs its tests on one thread either way);
#     the bare program also with the runtime's spawn_named_thread, to show what the
#     runtime's threads cost over bare ones;
#   - one test: the runner program's start-up beside a one-test GoogleTest program, and, to
#     show where the time goes, the runner program listing its test instead of running it
#     and the bare program with one test.
# Each round is one hyperfine run per group, so the programs of a ratio share the machine's
# state; the ratios of the rounds are summarised as min / median / max.
#
#   cmake --preset release && cmake --build --preset release --target xaru_runner_bench
#   bench/runner/run_benchmark.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail

build_dir=${1:-build/release}
rounds=${2:-3}
bench="$build_dir/bench/runner"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

for program in xaru_runner_bench_tests xaru_runner_bench_one_test xaru_runner_bench_gtest_tests \
               xaru_runner_bench_gtest_one_test xaru_runner_bench_bare; do
  if [ ! -x "$bench/$program" ]; then
    echo "run_benchmark: $bench/$program is missing; build the target xaru_runner_bench" >&2
    exit 1
  fi
done

# The runner reads these; the benchmark sets the thread count on the command line alone.
unset XARU_TEST_THREADS XARU_TEST_NOCAPTURE

for round in $(seq 1 "$rounds"); do
  echo "round $round of $rounds" >&2
  hyperfine -N --style basic --warmup 1 --runs 5 --export-json "$results/many_$round.json" \
    -n "runner, 1 thread" "$bench/xaru_runner_bench_tests --test-threads 1" \
    -n "bare, 1 thread" "$bench/xaru_runner_bench_bare 10000 --test-threads 1" \
    -n "bare runtime threads, 1 thread" "$bench/xaru_runner_bench_bare 10000 --test-threads 1 --spawn runtime" \
    -n "runner, default threads" "$bench/xaru_runner_bench_tests" \
    -n "bare, default threads" "$bench/xaru_runner_bench_bare 10000" \
    -n "bare runtime threads, default threads" "$bench/xaru_runner_bench_bare 10000 --spawn runtime" \
    -n "gtest" "$bench/xaru_runner_bench_gtest_tests" >&2
  hyperfine -N --style basic --warmup 20 --runs 300 --export-json "$results/one_$round.json" \
    -n "runner, one test" "$bench/xaru_runner_bench_one_test" \
    -n "gtest, one test" "$bench/xaru_runner_bench_gtest_one_test" \
    -n "runner, one test listed, not run" "$bench/xaru_runner_bench_one_test --list" \
    -n "bare, one test" "$bench/xaru_runner_bench_bare 1" >&2
done

/usr/bin/python3 - "$results" "$rounds" <<'PYTHON'
import json
import statistics
import sys

results, rounds = sys.argv[1], int(sys.argv[2])

def medians(group, round_number):
    with open(f"{results}/{group}_{round_number}.json") as f:
        return {r["command"]: r["median"] for r in json.load(f)["results"]}

# CPU time (user + system, means of the runs): what the programs did, less the waits for a
# CPU that a loaded machine adds to the wall time.
def cpu_times(group, round_number):
    with open(f"{results}/{group}_{round_number}.json") as f:
        return {r["command"]: r["user"] + r["system"] for r in json.load(f)["results"]}

ratios = [
    ("10,000 tests, 1 thread: runner / bare", "many", "runner, 1 thread", "bare, 1 thread", 1.1),
    ("10,000 tests, default threads: runner / bare", "many", "runner, default threads", "bare, default threads", 1.1),
    ("10,000 tests, 1 thread: runner / bare with runtime threads", "many", "runner, 1 thread", "bare runtime threads, 1 thread", None),
    ("10,000 tests, default threads: runner / bare with runtime threads", "many", "runner, default threads", "bare runtime threads, default threads", None),
    ("10,000 tests, 1 thread: bare runtime threads / bare", "many", "bare runtime threads, 1 thread", "bare, 1 thread", None),
    ("10,000 tests, 1 thread: runner / GoogleTest", "many", "runner, 1 thread", "gtest", None),
    ("10,000 tests, default threads: runner / GoogleTest", "many", "runner, default threads", "gtest", None),
    ("10,000 tests, 1 thread: bare / GoogleTest", "many", "bare, 1 thread", "gtest", None),
    ("one test: runner / GoogleTest (start-up)", "one", "runner, one test", "gtest, one test", 1.0),
    ("one test: runner listing it / GoogleTest", "one", "runner, one test listed, not run", "gtest, one test", None),
    ("one test: bare / GoogleTest", "one", "bare, one test", "gtest, one test", None),
]

print(f"medians of each program per round ({rounds} rounds), in seconds:")
for group in ("many", "one"):
    per_round = [medians(group, r) for r in range(1, rounds + 1)]
    for command in per_round[0]:
        values = ", ".join(f"{m[command]:.4f}" for m in per_round)
        print(f"  {command}: {values}")
print()
print(f"ratios (min / median / max over {rounds} rounds):")
for label, group, numerator, denominator, aim in ratios:
    values = sorted(medians(group, r)[numerator] / medians(group, r)[denominator]
                    for r in range(1, rounds + 1))
    verdict = "" if aim is None else (
        f"  aim <= {aim}: " + ("met" if values[-1] <= aim else
                               "met at the median" if statistics.median(values) <= aim else "missed"))
    print(f"  {label}: {values[0]:.3f} / {statistics.median(values):.3f} / {values[-1]:.3f}{verdict}")
print()
print(f"CPU time ratios, user + system (min / median / max over {rounds} rounds):")
for label, group, numerator, denominator, aim in ratios:
    values = sorted(cpu_times(group, r)[numerator] / cpu_times(group, r)[denominator]
                    for r in range(1, rounds + 1))
    print(f"  {label}: {values[0]:.3f} / {statistics.median(values):.3f} / {values[-1]:.3f}")
PYTHON
