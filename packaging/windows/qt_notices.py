#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The notices of the third-party code inside the Qt libraries and plugins
the release ships, one text with CRLF line ends. Qt's own bill of materials
(the SPDX file its build writes) says which parts each library and plugin is
made of; the licence texts, with their copyright lines, come from the
qt_attribution.json files of Qt's source that it names.
usage: qt_notices.py SBOM.spdx QT_SOURCE OUT.txt MODULE...  (Core Gui ...)"""
import json, os, re, sys


def packages(text):
    """SPDXID -> fields of each package block, and the DEPENDS_ON edges."""
    found, edges = {}, {}
    for block in re.split(r"\n(?=PackageName: )", text):
        m = re.search(r"^SPDXID: (\S+)", block, re.M)
        if not block.startswith("PackageName: ") or not m:
            continue
        fields = {"name": block.split("\n", 1)[0][len("PackageName: "):], "id": m.group(1)}
        for key in ("PackageVersion", "PackageLicenseConcluded"):
            v = re.search(rf"^{key}: (.*)$", block, re.M)
            fields[key] = v.group(1) if v else ""
        comment = re.search(r"Information extracted from:\s*(\S+)\s*Entry index: (\d+)", block)
        if comment:
            fields["attribution"] = (comment.group(1), int(comment.group(2)))
        found[fields["id"]] = fields
    for a, b in re.findall(r"^Relationship: (\S+) DEPENDS_ON (\S+)$", text, re.M):
        edges.setdefault(a, []).append(b)
    return found, edges


def main():
    sbom, source, out, modules = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    found, edges = packages(open(sbom, encoding="utf-8").read())
    by_name = {p["name"]: i for i, p in found.items()}
    missing = [m for m in modules if m not in by_name]
    if missing:
        raise SystemExit(f"qt_notices: Qt's bill of materials names no {' '.join(missing)}")
    todo, seen = [by_name[m] for m in modules], set()
    while todo:
        i = todo.pop()
        if i not in seen:
            seen.add(i)
            todo.extend(edges.get(i, []))
    # One entry of one qt_attribution.json may stand behind several packages.
    parts = {}
    for i in seen:
        p = found.get(i)
        if p and "attribution" in p:
            parts.setdefault(p["attribution"], p)
    if not parts:
        raise SystemExit("qt_notices: no third-party part found")

    sections = []
    for (path, index), p in sorted(parts.items(), key=lambda kv: kv[1]["name"].lower()):
        local = os.path.join(source, path.split("/qtbase/", 1)[1])
        entries = json.loads(open(local, encoding="utf-8").read(), strict=False)
        entry = (entries if isinstance(entries, list) else [entries])[index]
        licence = entry.get("LicenseId", p["PackageLicenseConcluded"])
        files = entry.get("LicenseFiles") or ([entry["LicenseFile"]] if "LicenseFile" in entry else [])
        files = [os.path.join(os.path.dirname(local), f) for f in files]
        # A part with no licence file of its own is under the standard text
        # of each licence it names, which Qt's source keeps in LICENSES/.
        if not files:
            ids = [t for t in re.split(r"[\s()]+", licence) if t and t not in ("AND", "OR", "WITH")]
            files = [os.path.join(source, "LICENSES", f"{t}.txt") for t in ids]
        texts = [open(f, encoding="utf-8", errors="replace").read().strip() for f in files]
        copyright = entry.get("Copyright", "")
        if isinstance(copyright, list):
            copyright = "\n".join(copyright)
        head = [f"{entry['Name']} {entry.get('Version', '')}".rstrip(),
                "=" * 78,
                entry.get("QtUsage", "").strip(),
                f"Licence: {licence}"]
        if entry.get("Homepage"):
            head.append(f"Home page: {entry['Homepage']}")
        if copyright.strip():
            head += ["", copyright.strip()]
        sections.append("\n".join(head + [""] + texts))

    intro = ("The Qt libraries and plugins beside quenlo.exe contain the third-party code\n"
             "below, each under its own licence, as Qt's bill of materials for this very\n"
             "build names it. Where a part may be taken under one of two licences, the\n"
             "release takes the first: FreeType, for one, under the FreeType License\n"
             "(FTL): Portions of this software are copyright (c) The FreeType Project\n"
             "(www.freetype.org). All rights reserved.\n")
    text = intro + "\n\n" + "\n\n\n".join(sections) + "\n"
    text = "\r\n".join(text.replace("\r\n", "\n").split("\n"))
    with open(out, "w", encoding="utf-8", newline="") as f:
        f.write(text)


main()
