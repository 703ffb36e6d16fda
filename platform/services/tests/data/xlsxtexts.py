#!/usr/bin/env python3
"""Lists the texts of an .xlsx file's shared strings and comments as the format reads them, each
_xHHHH_ standing for the UTF-16 unit HHHH, one a line, tab-separated:
   string HEX    a shared string
   note REF HEX  the comment of a cell
HEX being the text's UTF-16 little-endian units in hexadecimal, so that any unit shows.  A part
that is no well-formed XML fails the script."""
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def read(node):
    text = "".join(t.text or "" for t in node.iter(MAIN + "t"))
    units = re.sub("_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)
    return units.encode("utf-16-le", "surrogatepass").hex()


package = zipfile.ZipFile(sys.argv[1])
for si in ET.fromstring(package.read("xl/sharedStrings.xml")).iter(MAIN + "si"):
    print("string\t" + read(si))
for name in package.namelist():
    if re.fullmatch(r"xl/comments\d+\.xml", name):
        for comment in ET.fromstring(package.read(name)).iter(MAIN + "comment"):
            print("note\t%s\t%s" % (comment.get("ref"), read(comment.find(MAIN + "text"))))
