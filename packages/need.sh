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
    list_codename=$(quenlo_codename)
    list_names=
    for list_purpose in "$@"; do
        case $list_purpose in
        *[!a-z0-9-]* | '') echo "quenlo: '$list_purpose' is no package list's name" >&2; return 1 ;;
        esac
        list_file=$QUENLO_PACKAGES_DIR/$list_purpose.list
        [ -f "$list_file" ] || { echo "quenlo: there is no package list $list_file" >&2; return 1; }
        for list_f in "$list_file" "$QUENLO_PACKAGES_DIR/$list_purpose.$list_codename.list"; do
            [ -f "$list_f" ] || continue
            list_words=$(sed 's/#.*//' "$list_f" | tr -s ' \t' '\n\n')
            # A name is what apt takes as a package's name, never an option.
            while read -r list_p; do
                case $list_p in
                '') continue ;;
                [a-z0-9]*) case $list_p in *[!a-z0-9+.-]*) list_p= ;; esac ;;
                *) list_p= ;;
                esac
                [ -n "$list_p" ] || { echo "quenlo: $list_f holds a word that is no package's name" >&2; return 1; }
                case " $list_names " in *" $list_p "*) ;; *) list_names="$list_names $list_p" ;; esac
            done <<EOF
$list_words
EOF
        done
    done
    echo "${list_names# }"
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
    need_options=
    case ${1:-} in --*) need_options="$1 "; shift ;; esac
    need_missing=$(missing_packages "$@")
    [ -n "$need_missing" ] || return 0
    need_lock=/run/lock/quenlo-apt
    need_apt="apt-get -o DPkg::Lock::Timeout=900"
    need_cmd="mkdir -p /run/lock && exec 8>$need_lock.lock && flock 8 &&
if [ -z \"\$(find $need_lock.updated -mmin -30 2>/dev/null)\" ]; then $need_apt update && touch $need_lock.updated; fi &&
DEBIAN_FRONTEND=noninteractive $need_apt install -y $need_options$need_missing"
    echo "quenlo: installing $need_missing"
    if [ "$(id -u)" = 0 ]; then
        sh -c "$need_cmd"
    elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
        sudo sh -c "$need_cmd"
    else
        echo "quenlo: these packages are missing and I cannot install them without root: $need_missing
run as root:  apt-get update && apt-get install -y $need_options$need_missing" >&2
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
