#!/bin/sh
# SPDX-License-Identifier: MIT
# CI's runner: a job that fails hides no other, a job that needs it is
# skipped, one that merely comes after it still runs and waits its turn; one
# job asked for brings what it needs; the table says what each reused; a run
# past its budget stops what is still going and fails; a declaration that
# names an unknown job is refused before anything runs. Each row is a run of
# its own, in a folder of its own, of jobs declared the row's way.
#   sh tst_ci_jobs.sh SOURCE_DIR
set -eu
source=$1
# A source release leaves CI's own files out: nothing to check there.
[ -f "$source/.ci/jobs.sh" ] || { echo "SKIP: no .ci/jobs.sh in $source"; exit 77; }

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# what the row shows | its jobs | the jobs asked for | its environment |
# the exit status | each job's end ("-" where it must not run) | words the
# output must hold ("" for none)
n=0
while IFS='|' read -r row jobs asked environment status ends words; do
    n=$((n + 1))
    dir="$scratch/$n"
    mkdir -p "$dir"
    printf '%s\n' "cd '$dir'" ". '$source/.ci/jobs.sh'" "$jobs" 'run_jobs "$@"' >"$dir/run"
    rc=0
    # shellcheck disable=SC2086 # the row's environment and jobs are words
    env QUENLO_CI_POLL=0.1 QUENLO_CI_LOGS="$dir/logs" QUENLO_ROOT_CACHE="$dir/cache" $environment \
        sh "$dir/run" $asked >"$dir/out" 2>&1 || rc=$?
    [ "$rc" = "$status" ] || fail "$row: exit status $rc, not $status: $(cat "$dir/out")"
    for end in $ends; do
        job=${end%%=*} want=${end#*=}
        got=$(cat "$dir/logs/$job.state" 2>/dev/null || echo -)
        [ "$got" = "$want" ] || fail "$row: job $job $got, not $want"
    done
    [ -z "$words" ] || grep -q -- "$words" "$dir/out" || fail "$row: the output does not say '$words': $(cat "$dir/out")"
done <<ROWS
a failure hides no other job|job a - false; job b - true|||1|a=failed b=passed|jobs: 1 passed, 1 failed, 0 skipped
needed is skipped, after still runs|job a - false; job b needs=a true; job c after=a true|||1|a=failed b=skipped c=passed|skipped b: a job it needs did not pass
after waits for the end|job a - sh -c 'sleep 1; touch done'; job b after=a test -f done|||0|a=passed b=passed|
after waits on one slot too|job a - sh -c 'sleep 1; touch done'; job b after=a test -f done||QUENLO_CI_SLOTS=1|0|a=passed b=passed|
one job asked for brings what it needs|job a - true; job b needs=a true; job c - false|b||0|a=passed b=passed c=-|
after alone brings nothing|job a - false; job b after=a true|b||0|a=- b=passed|
the failing job's log is shown|job a - sh -c 'echo the root cause; exit 3'|||1|a=failed|the root cause
what a job reused is in the table|job a - echo 'reused: the trixie root'|||0|a=passed|^a  *passed .* the trixie root$
a run past its budget stops|job a - sleep 60; job b needs=a true||QUENLO_CI_BUDGET=0|1|a=stopped b=skipped|OVER BUDGET
a job waiting for an unknown one is refused|job b needs=a true|||2|b=-|waits for a, which is not declared
an unknown job asked for is refused|job a - true|nosuch||2|a=-|no job nosuch
ROWS
[ "$failures" = 0 ] || exit 1
echo "PASS"
