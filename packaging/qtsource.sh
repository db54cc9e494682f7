# SPDX-License-Identifier: MIT
# Sourced by the release scripts that build Qt themselves (packaging/windows,
# packaging/web): Debian's own source of the Qt the host has, with Debian's
# patches applied (its security fixes among them).
#   qt_source WORK VERSION   fetches qt6-base=VERSION into WORK; prints the folder
# It asks the mirror apt already uses through an apt configuration of its
# own, so the machine's sources stay as they are.
qt_source() {
    qs_work=$1 qs_version=$2
    mkdir -p "$qs_work/apt/lists/partial"
    # A machine may name its mirrors in either file, or both.
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$qs_work/apt/src.list"
    fi
    for qs_f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$qs_f" ] && sed 's/^Types:.*/Types: deb-src/' "$qs_f" >"$qs_work/apt/$(basename "$qs_f")"
    done
    qs_apt="-o APT::Sandbox::User=root -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$qs_work/apt -o Dir::State::Lists=$qs_work/apt/lists"
    # shellcheck disable=SC2086
    apt-get $qs_apt update >/dev/null || return 1
    # shellcheck disable=SC2086
    (cd "$qs_work" && apt-get $qs_apt source -q "qt6-base=$qs_version" >/dev/null 2>"$qs_work/source.log") ||
        { cat "$qs_work/source.log" >&2; return 1; }
    find "$qs_work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*'
}
