#!/bin/sh
# SPDX-License-Identifier: MIT
# The source release of the commit checked out, into DIR: quenlo-VERSION.tar.gz
# and its .sha256. git archive leaves out what .gitattributes marks
# export-ignore and gives every member the commit's time, root as owner and
# 644 or 755 whatever the umask; gzip -n keeps the name and time out. The same
# commit gives the same bytes.
#   sh packaging/dist.sh BUILD/quenlo-facts.sh DIR
set -eu
. "$1"
out=$(cd "$2" && pwd)
cd "$QUENLO_SOURCE_DIR"
die() { echo "quenlo: $*" >&2; exit 1; }

git rev-parse --verify -q HEAD >/dev/null || die "dist needs the git checkout (it packs the commit checked out)"
name=quenlo-$QUENLO_VERSION
git diff --quiet HEAD || echo "quenlo: the changes not committed are not in $name.tar.gz" >&2
git -c tar.umask=022 archive --format=tar --prefix="$name/" HEAD | gzip -9n >"$out/$name.tar.gz"
(cd "$out" && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
echo "quenlo: wrote $out/$name.tar.gz: $(cut -d ' ' -f 1 "$out/$name.tar.gz.sha256")"
