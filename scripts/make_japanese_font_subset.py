#!/usr/bin/python3
"""Cuts the Japanese face of Noto Sans CJK down to the characters Japanese text needs.

The full collection (fonts-noto-cjk) is about 19 MB; the application ships this subset as an asset:
ASCII and Latin-1, general punctuation, CJK symbols, kana, full- and half-width forms and every kanji of
JIS X 0208. Needs Debian's fonttools package. Usage:
    make_japanese_font_subset.py /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc assets/fonts/NotoSansJP-Regular.otf
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

RANGES = [
    (0x0020, 0x007E), (0x00A0, 0x00FF), (0x2010, 0x206F), (0x2100, 0x214F), (0x2190, 0x21FF),
    (0x2460, 0x24FF), (0x25A0, 0x25FF), (0x3000, 0x303F), (0x3040, 0x309F), (0x30A0, 0x30FF),
    (0x31F0, 0x31FF), (0xFF00, 0xFFEF),
]


def jis_x_0208_characters():
    characters = set()
    for lead in range(0x81, 0xF0):
        for trail in range(0x40, 0xFD):
            try:
                text = bytes([lead, trail]).decode("shift_jis")
            except UnicodeDecodeError:
                continue
            if len(text) == 1:
                characters.add(ord(text))
    return characters


def main(source, target):
    collection = TTCollection(source)
    font = next(f for f in collection.fonts if f["name"].getDebugName(1) == "Noto Sans CJK JP")
    unicodes = jis_x_0208_characters()
    for first, last in RANGES:
        unicodes.update(range(first, last + 1))
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes))
    subsetter.subset(font)
    rename(font)
    font.save(target)


def rename(font):
    # A family name of its own, so the asset is never confused with a system copy of the full collection.
    names = {1: "Noto Sans JP", 3: "NotoSansJP-Regular-subset", 4: "Noto Sans JP Regular",
             6: "NotoSansJP-Regular", 16: "Noto Sans JP", 17: "Regular"}
    table = font["name"]
    for record in list(table.names):
        if record.nameID in names:
            table.setName(names[record.nameID], record.nameID, record.platformID, record.platEncID, record.langID)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = ["NotoSansJP-Regular"]
        cff.topDictIndex[0].FullName = "Noto Sans JP Regular"
        cff.topDictIndex[0].FamilyName = "Noto Sans JP"


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
