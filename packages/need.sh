# SPDX-License-Identifier: MIT
# Sourced by quenlo.sh, .ci/debian and the release builds: reads the package
# lists beside it and installs what is missing. A list is PURPOSE.list, one
# Debian package a line, '#' to the end of a line a comment; a release's own
# additions to it are PURPOSE.CODENAME.list (bookworm, trixie).
#   package_list PURPOSE...                         the packages of those lists
#   need_lists [--no-install-recommends] PURPOSE...  installs what they name
#   need [--no-install-recommends] PACKAGE...        installs those not installed
# Set QUENLO_PACKAGES_DIR before sourcing where the caller is not in the
# source folder.
QUENLO_PACKAGES_DIR=${QUENLO_PACKAGES_DIR:-$PWD/packages}

quenlo_codename() {
    (. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
}

package_list() {
    codename=$(quenlo_codename)
    names=
    for purpose in "$@"; do
        case $purpose in
        *[!a-z0-9-]* | '') echo "quenlo: '$purpose' is no package list's name" >&2; return 1 ;;
        esac
        file=$QUENLO_PACKAGES_DIR/$purpose.list
        [ -f "$file" ] || { echo "quenlo: there is no package list $file" >&2; return 1; }
        for f in "$file" "$QUENLO_PACKAGES_DIR/$purpose.$codename.list"; do
            [ -f "$f" ] || continue
            words=$(sed 's/#.*//' "$f" | tr -s ' \t' '\n\n')
            # A name is what apt takes as a package's name, never an option.
            while read -r p; do
                case $p in
                '') continue ;;
                [a-z0-9]*) case $p in *[!a-z0-9+.-]*) p= ;; esac ;;
                *) p= ;;
                esac
                [ -n "$p" ] || { echo "quenlo: $f holds a word that is no package's name" >&2; return 1; }
                case " $names " in *" $p "*) ;; *) names="$names $p" ;; esac
            done <<EOF
$words
EOF
        done
    done
    echo "${names# }"
}

missing_packages() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || printf '%s ' "$p"
    done
}

# Installs only what is missing, so a second run does no apt work at all.
# Runs of apt from here take turns (jobs of one CI run install side by side,
# and apt's list lock cannot be waited for); the lists are fetched again only
# where no run of ours fetched them in the last half hour.
need() {
    options=
    case ${1:-} in --*) options="$1 "; shift ;; esac
    missing=$(missing_packages "$@")
    [ -n "$missing" ] || return 0
    lock=/run/lock/quenlo-apt
    apt="apt-get -o DPkg::Lock::Timeout=900"
    cmd="mkdir -p /run/lock && exec 8>$lock.lock && flock 8 &&
if [ -z \"\$(find $lock.updated -mmin -30 2>/dev/null)\" ]; then $apt update && touch $lock.updated; fi &&
DEBIAN_FRONTEND=noninteractive $apt install -y $options$missing"
    echo "quenlo: installing $missing"
    if [ "$(id -u)" = 0 ]; then
        sh -c "$cmd"
    elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
        sudo sh -c "$cmd"
    else
        echo "quenlo: these packages are missing and I cannot install them without root: $missing
run as root:  apt-get update && apt-get install -y $options$missing" >&2
        return 1
    fi
}

# need_lists [--no-install-recommends] PURPOSE...: what those lists name.
need_lists() {
    lists_options=
    case ${1:-} in --*) lists_options=$1; shift ;; esac
    lists_packages=$(package_list "$@") || return 1
    # shellcheck disable=SC2086
    need $lists_options $lists_packages
}
