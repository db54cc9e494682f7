# SPDX-License-Identifier: MIT
# The runner behind .ci/run, sourced by it: named jobs, side by side as far
# as the machine allows, each in a log of its own, and one table at the end.
#   job NAME [needs=A,B] [after=C,D] COMMAND...
# declares a job: it starts once the jobs it needs and the jobs it comes
# after have ended, and is skipped when one it needs failed. A job that
# another job merely comes after runs whatever that one's result.
#   run_jobs [JOB...]
# runs them all, or the jobs named with those they need, and returns non-zero
# when any failed, was skipped or was stopped.
#
# A job's log is build-ci/NAME.log (QUENLO_CI_LOGS for another folder); a
# line in it that begins "reused: " goes into the table's last column, the
# processor time its processes used (user and system) into the one before. The
# run stops every job still going once QUENLO_CI_BUDGET seconds (5100, 85
# minutes: CI stops a run at 90 without a word) have passed, and says so;
# the table says when a run took longer than QUENLO_CI_GOAL (4200, 70).
# QUENLO_CI_SLOTS jobs run at once (half the cores and two more; a job's own
# build takes every core, the others mostly wait on apt, a desktop or Wine);
# a job that another needs runs ahead of them (nice 0 against 5). The runner
# looks at its jobs every QUENLO_CI_POLL seconds (2).

ci_jobs=
ci_quote() { for a in "$@"; do printf "'%s' " "$(printf '%s' "$a" | sed "s/'/'\\\\''/g")"; done; }
ci_var() { echo "$1" | tr -- '-' '_'; }

job() {
    name=$1; shift
    case $name in
    *[!a-z0-9-]* | '') echo "ci: '$name' is no job's name (a-z, 0-9, -)" >&2; exit 2 ;;
    esac
    v=$(ci_var "$name")
    needs='' after=''
    while :; do
        case ${1:-} in
        -) shift; break ;;
        needs=*) needs=$(echo "${1#needs=}" | tr , ' '); shift ;;
        after=*) after=$(echo "${1#after=}" | tr , ' '); shift ;;
        *) break ;;
        esac
    done
    [ $# -gt 0 ] || { echo "ci: job $name has no command" >&2; exit 2; }
    for d in $needs $after; do
        case " $ci_jobs " in *" $d "*) ;; *) echo "ci: job $name waits for $d, which is not declared before it" >&2; exit 2 ;; esac
    done
    ci_jobs="$ci_jobs $name"
    eval "ci_needs_$v=\$needs ci_after_$v=\$after"
    eval "ci_cmd_$v=\$(ci_quote \"\$@\") ci_show_$v=\$*"
}

ci_get() { eval "echo \"\${ci_$1_$(ci_var "$2"):-}\""; }
ci_now() { date +%s; }
ci_clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# ci_state NAME: waiting, running, passed, failed, skipped or stopped.
ci_state() { cat "$ci_logs/$1.state" 2>/dev/null || echo waiting; }
ci_set() { echo "$2" >"$ci_logs/$1.state"; }

ci_start() {
    name=$1
    : >"$ci_logs/$name.log"
    ci_set "$name" running
    ci_now >"$ci_logs/$name.start"
    echo "ci [$(ci_clock $(($(ci_now) - ci_began)))] start  $name: $(ci_get show "$name")"
    # A session of its own, so that a job stopped takes all it started along.
    # A job another needs runs ahead of the rest (on few cores it is the
    # longest chain: the Qt a release is built against); the rest give way.
    nice=5
    for j in $run; do case " $(ci_get needs "$j") " in *" $name "*) nice=0 ;; esac; done
    # What the job's processes spent on the processors, as the shell counts
    # its children, goes beside its time: the cores' share of each check.
    QUENLO_CI_JOB=$name nice -n "$nice" setsid sh -c 'echo $$ >"$2.pid"; eval "$1" </dev/null >"$2.log" 2>&1; rc=$?
        times >"$2.times"; echo $rc >"$2.rc"' sh "$(ci_get cmd "$name")" "$ci_logs/$name" &
}

ci_finish() {
    name=$1 rc=$2
    ci_now >"$ci_logs/$name.end"
    took=$(($(cat "$ci_logs/$name.end") - $(cat "$ci_logs/$name.start")))
    if [ "$rc" = 0 ]; then ci_set "$name" passed; else ci_set "$name" failed; fi
    echo "ci [$(ci_clock $(($(ci_now) - ci_began)))] $(ci_state "$name") $name in $(ci_clock "$took")"
    if [ "$rc" != 0 ]; then
        echo "---- the last lines of $ci_logs/$name.log (exit status $rc)"
        tail -n "${QUENLO_CI_TAIL:-150}" "$ci_logs/$name.log"
        echo "----"
    fi
}

# ci_ready NAME: 0 to start it, 1 to wait, 2 to skip it.
ci_ready() {
    for d in $(ci_get needs "$1"); do
        case $(ci_state "$d") in
        passed) ;;
        failed | skipped | stopped) return 2 ;;
        *) return 1 ;;
        esac
    done
    for d in $(ci_get after "$1"); do
        case " $run " in *" $d "*) ;; *) continue ;; esac
        case $(ci_state "$d") in waiting | running) return 1 ;; esac
    done
    return 0
}

# The jobs named and, through needs, what they need; the order stays the table's.
ci_select() {
    chosen=" $* "
    grew=1
    while [ -n "$grew" ]; do
        grew=
        for j in $ci_jobs; do
            case $chosen in *" $j "*)
                for d in $(ci_get needs "$j"); do
                    case $chosen in *" $d "*) ;; *) chosen="$chosen$d "; grew=1 ;; esac
                done ;;
            esac
        done
    done
    for j in $ci_jobs; do case $chosen in *" $j "*) printf '%s ' "$j" ;; esac; done
}

ci_memory_free() { # in MiB; a job starts only with room to build
    awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo 2>/dev/null || echo 100000
}

# ci_seconds NAME: the seconds of processor time its processes used.
ci_seconds() {
    sed -n 2p "$ci_logs/$1.times" 2>/dev/null | awk '{
        t = 0
        for (i = 1; i <= 2; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] }
        printf "%d\n", t }'
}
ci_cpu() {
    [ -f "$ci_logs/$1.times" ] || { echo -; return; }
    ci_clock "$(ci_seconds "$1")"
}

ci_table() {
    echo
    printf '%-18s %-8s %7s %7s %7s  %s\n' job result start time cpu reused
    passed=0 failed=0 skipped=0 cpu=0
    for j in $run; do
        state=$(ci_state "$j") start=- took=-
        if [ -f "$ci_logs/$j.start" ]; then
            start=$(ci_clock $(($(cat "$ci_logs/$j.start") - ci_began)))
            end=$(cat "$ci_logs/$j.end" 2>/dev/null || ci_now)
            took=$(ci_clock $((end - $(cat "$ci_logs/$j.start"))))
        fi
        reused=$(sed -n 's/^reused: //p' "$ci_logs/$j.log" 2>/dev/null | sort -u | paste -sd ';' - | sed 's/;/; /g')
        printf '%-18s %-8s %7s %7s %7s  %s\n' "$j" "$state" "$start" "$took" "$(ci_cpu "$j")" "${reused:--}"
        cpu=$((cpu + $(ci_seconds "$j" || echo 0) + 0))
        case $state in passed) passed=$((passed + 1)) ;; failed | stopped) failed=$((failed + 1)) ;; *) skipped=$((skipped + 1)) ;; esac
    done
    total=$(($(ci_now) - ci_began))
    echo
    echo "ci: $(nproc) cores, $(ci_clock "$total") in all, $(ci_clock "$cpu") of processor time, load at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"
    [ "$total" -le "$goal" ] || echo "ci: longer than the goal of $(ci_clock "$goal") (QUENLO_CI_GOAL)"
    echo "jobs: $passed passed, $failed failed, $skipped skipped"
}

ci_stop_all() {
    for j in $run; do
        [ "$(ci_state "$j")" = running ] || continue
        pid=$(cat "$ci_logs/$j.pid" 2>/dev/null || true)
        [ -z "$pid" ] || kill -TERM "-$pid" 2>/dev/null || true
        ci_now >"$ci_logs/$j.end"
        ci_set "$j" stopped
    done
    # What a stopped job had started ends with its session; give it up to
    # five seconds to go.
    tries=50
    for j in $run; do
        [ "$(ci_state "$j")" = stopped ] || continue
        pid=$(cat "$ci_logs/$j.pid" 2>/dev/null || true)
        while [ -n "$pid" ] && [ "$tries" -gt 0 ] && kill -0 "-$pid" 2>/dev/null; do
            sleep 0.1; tries=$((tries - 1))
        done
    done
}

run_jobs() {
    for j in "$@"; do
        case " $ci_jobs " in *" $j "*) ;; *) echo "ci: no job $j; the jobs are:$ci_jobs" >&2; return 2 ;; esac
    done
    if [ $# -gt 0 ]; then run=$(ci_select "$@"); else run=$ci_jobs; fi
    ci_logs=${QUENLO_CI_LOGS:-$PWD/build-ci}
    mkdir -p "$ci_logs"
    for j in $run; do rm -f "$ci_logs/$j".*; done
    cores=$(nproc 2>/dev/null || echo 2)
    slots=${QUENLO_CI_SLOTS:-$((cores / 2 + 2))}
    budget=${QUENLO_CI_BUDGET:-5100}
    goal=${QUENLO_CI_GOAL:-4200}
    poll=${QUENLO_CI_POLL:-2}
    ci_began=$(ci_now) past_goal=
    last=${QUENLO_ROOT_CACHE:-/var/cache/quenlo}/ci-last-run
    [ $# -gt 0 ] || [ ! -f "$last" ] || echo "ci: the last whole run here: $(cat "$last")"
    trap 'ci_stop_all; ci_table; exit 130' INT TERM HUP
    echo "ci: $(echo $run | wc -w) jobs, $slots at once on $cores cores, stopped at $(ci_clock "$budget"); logs in $ci_logs"
    while :; do
        running=0 left=0
        for j in $run; do
            case $(ci_state "$j") in
            running)
                if [ -f "$ci_logs/$j.rc" ]; then ci_finish "$j" "$(cat "$ci_logs/$j.rc")"
                else running=$((running + 1))
                fi ;;
            esac
        done
        for j in $run; do
            [ "$(ci_state "$j")" = waiting ] || continue
            left=$((left + 1))
            [ "$running" -lt "$slots" ] || continue
            rc=0; ci_ready "$j" || rc=$?
            case $rc in
            0) [ "$running" = 0 ] || [ "$(ci_memory_free)" -gt 3000 ] || continue
               ci_start "$j"; running=$((running + 1)) ;;
            2) ci_set "$j" skipped; echo "ci: skipped $j: a job it needs did not pass" ;;
            esac
        done
        [ "$running" -gt 0 ] || [ "$left" -gt 0 ] || break
        if [ -z "$past_goal" ] && [ $(($(ci_now) - ci_began)) -ge "$goal" ]; then
            past_goal=yes
            echo "ci: past the goal of $(ci_clock "$goal") with these still to end:$(for j in $run; do
                case $(ci_state "$j") in waiting | running) printf ' %s' "$j" ;; esac; done)"
        fi
        if [ $(($(ci_now) - ci_began)) -ge "$budget" ]; then
            echo "ci: OVER BUDGET: $(ci_clock "$budget") have passed; stopping every job still going"
            ci_stop_all
            for j in $run; do [ "$(ci_state "$j")" = waiting ] && ci_set "$j" skipped; done
            break
        fi
        sleep "$poll"
    done
    trap - INT TERM HUP
    wait
    ci_table | tee "$ci_logs/table"
    # A machine slower than the last time says so at the next run's start.
    [ $# -gt 0 ] || { mkdir -p "${last%/*}" 2>/dev/null &&
        sed -n 's/^ci: \([0-9]* cores, [0-9:]* in all\).*/\1/p' "$ci_logs/table" >"$last"; } 2>/dev/null || true
    for j in $run; do [ "$(ci_state "$j")" = passed ] || return 1; done
}
