# SPDX-License-Identifier: MIT
"""The face the web build carries: IPAPGothic cut to the characters the game
can write, renamed.

A browser lends a page none of its faces, so the game brings one; the whole
IPAPGothic is 6 MB, the characters of the game's strings a few hundred. The
IPA Font License lets a changed copy go out only under a name of its own,
so every name the face gives itself is replaced.

    python3 cutface.py --face IPAPGothic.ttf --name "Quenlo Gothic" --out OUT.ttf SOURCE...

SOURCE: the game's C++ files (their string literals are read) and its .ts
translations (their translations are read). The printable ASCII and their
full-width forms come too, for what a player types into the stake box. A
character the game writes that the face lacks stops the cut: it would be
drawn as a box.
"""

import argparse
import re
import sys
import xml.etree.ElementTree as ET

from fontTools import subset
from fontTools.ttLib import TTFont

# A C++ string literal, with its escapes; raw strings are not used in the game.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def literal_characters(text):
    # Comments go first: a quote in a comment would open a false literal.
    text = COMMENT.sub('', text)
    chars = set()
    for m in LITERAL.finditer(text):
        chars |= set(re.sub(r'\\.', '', m.group(1)))
    return chars


def translation_characters(path):
    chars = set()
    for message in ET.parse(path).getroot().iter('message'):
        for tag in ('source', 'translation'):
            node = message.find(tag)
            if node is not None and node.text:
                chars |= set(node.text)
    return chars


def typed_characters():
    ascii_ = {chr(c) for c in range(0x20, 0x7F)}
    wide = {chr(c) for c in range(0xFF01, 0xFF5F)} | {'\u3000'}
    return ascii_ | wide


def rename(font, name):
    # Family, subfamily kept, unique id, full name, PostScript name, and the
    # typographic family: in every language the face names itself in.
    postscript = name.replace(' ', '')
    names = {1: name, 3: postscript + '-Regular', 4: name, 6: postscript, 16: name}
    table = font['name']
    for record in list(table.names):
        if record.nameID in names:
            table.removeNames(nameID=record.nameID, platformID=record.platformID,
                              platEncID=record.platEncID, langID=record.langID)
    for record_id, text in names.items():
        table.setName(text, record_id, 3, 1, 0x409)
        table.setName(text, record_id, 1, 0, 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--face', required=True)
    parser.add_argument('--name', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--list', help='also write the characters kept, one line')
    parser.add_argument('sources', nargs='+')
    args = parser.parse_args()

    chars = typed_characters()
    for path in args.sources:
        if path.endswith('.ts'):
            chars |= translation_characters(path)
        else:
            with open(path, encoding='utf-8') as f:
                chars |= literal_characters(f.read())
    chars -= {'\n', '\r', '\t'}

    font = TTFont(args.face)
    cmap = font.getBestCmap()
    missing = sorted(c for c in chars if ord(c) not in cmap)
    if missing:
        sys.exit('cutface: %s lacks %s' % (args.face, ' '.join('U+%04X %s' % (ord(c), c) for c in missing)))

    options = subset.Options()
    options.name_IDs = ['*']
    options.name_languages = ['*']
    options.notdef_outline = True
    options.layout_features = ['*']
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    rename(font, args.name)
    font.save(args.out)
    if args.list:
        with open(args.list, 'w', encoding='utf-8') as f:
            f.write(''.join(sorted(chars)) + '\n')


if __name__ == '__main__':
    main()
