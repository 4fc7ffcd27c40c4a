# What the program runs share, sourced with $program set: a folder of the
# program's own holding a copy of it ($folder/$name), the end of whatever
# was started ($pids), and waits that tell at once a program ($pid) that
# ended meanwhile, with its exit code or signal.

folder=$(mktemp -d "${TMPDIR:-/tmp}/orva-program.XXXXXX")
pids=()
# Asked to end first, so that an X server removes its socket; what is still
# there after two seconds is killed.
cleanup() {
    local p
    for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do
        for _ in $(seq 20); do
            kill -0 "$p" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$folder"
}
trap cleanup EXIT
fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

pid=""
# The program's end as the shell reports it: an exit code or a signal.
status_text() {
    if [ "$1" -gt 128 ]; then
        echo "signal SIG$(kill -l "$(($1 - 128))")"
    else
        echo "exit code $1"
    fi
}
# Ended, it waits as a zombie for the wait of close_with.
ended() {
    local state
    state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) || return 0
    [ -z "$state" ] || [ "$state" = Z ]
}

# Waits up to 60 s (a loaded machine is slow, never wrong) for a condition;
# a program that ends meanwhile is told at once.
await() {
    local what=$1 status gone
    shift
    for _ in $(seq 600); do
        # Asked before the condition, so that an end that comes between
        # the two is no failure of a wait for the end.
        gone=false
        if [ -n "$pid" ] && ended; then gone=true; fi
        "$@" && return 0
        if $gone; then
            status=0
            wait "$pid" || status=$?
            fail "$name ended with $(status_text "$status") before $what"
        fi
        sleep 0.1
    done
    fail "$what did not happen within 60 s"
}

# The program finds its files in its own folder, so it runs from a copy.
name=$(basename "$program")
ln "$program" "$folder/$name" 2>/dev/null || cp "$program" "$folder/$name"
export ORVA_REGISTRY_DIR="$folder/registry"

# Whether the program's mask of the given kind (SigCgt, SigIgn) holds SIG.
in_mask() {
    local mask number
    mask=$(awk -v kind="$1:" '$1 == kind {print $2}' "/proc/$pid/status" 2>/dev/null) || return 1
    number=$(kill -l "$2")
    [ -n "$mask" ] && (((0x$mask >> (number - 1)) & 1))
}
# Ready once the program itself (not the shell that starts it) has taken
# SIGTERM, SIGINT and SIGHUP, or left them ignored.
ready() {
    local s
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(realpath "$folder/$name")" ] || return 1
    for s in TERM INT HUP; do
        in_mask SigCgt "$s" || in_mask SigIgn "$s" || return 1
    done
}

# Sends SIG and fails unless the program ends on it with exit code 0 (a
# sanitizer build exits otherwise on a leak).
close_with() {
    local status=0
    kill -"$1" "$pid"
    await "$name's end after SIG$1" ended
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$name closed on SIG$1 with $(status_text "$status")"
}
