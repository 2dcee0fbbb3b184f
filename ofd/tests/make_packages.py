#!/usr/bin/env python3
"""Writes OFD packages the way other tools (and hostile files) do, for the libofd reader tests.

Usage: make_packages.py OUT_DIR JPEG_A JPEG_B
"""
import os
import struct
import sys
import zipfile

NS = 'xmlns:ofd="http://www.ofdspec.org/2016"'
HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n'


def ofd_xml(doc_root="Doc_0/Document.xml"):
    return (HEAD + '<ofd:OFD %s DocType="OFD" Version="1.0">\n  <ofd:DocBody>\n'
            '    <ofd:DocInfo><ofd:DocID>6a3c1f0e9b7d4e2a8c5b0f1d2e3a4b5c</ofd:DocID>'
            '<ofd:Creator>other tool</ofd:Creator></ofd:DocInfo>\n'
            '    <ofd:DocRoot>%s</ofd:DocRoot>\n  </ofd:DocBody>\n</ofd:OFD>\n') % (NS, doc_root)


def document_xml(pages, page_id="2"):
    entries = "".join('<ofd:Page ID="%s" BaseLoc="Pages/Page_%d/Content.xml"/>' % (page_id if i == 0 else 10 + i, i)
                      for i in range(pages or 0))
    pages_element = "<ofd:Pages>%s</ofd:Pages>" % entries if pages is not None else ""
    return (HEAD + '<ofd:Document %s>\n  <ofd:CommonData>\n    <ofd:MaxUnitID>20</ofd:MaxUnitID>\n'
            '    <ofd:PageArea><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox></ofd:PageArea>\n'
            '    <ofd:DocumentRes>DocumentRes.xml</ofd:DocumentRes>\n  </ofd:CommonData>\n  %s\n</ofd:Document>\n'
            ) % (NS, pages_element)


def res_xml(files):
    media = "".join('<ofd:MultiMedia ID="%d" Type="Image"><ofd:MediaFile>%s</ofd:MediaFile></ofd:MultiMedia>'
                    % (100 + i, f) for i, f in enumerate(files))
    return HEAD + '<ofd:Res %s BaseLoc="Res"><ofd:MultiMedias>%s</ofd:MultiMedias></ofd:Res>\n' % (NS, media)


def content_xml(media_id):
    return (HEAD + '<ofd:Page %s><ofd:Area><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox></ofd:Area>'
            '<ofd:Content><ofd:Layer ID="3" Type="Background"><ofd:ImageObject ID="4" ResourceID="%d" '
            'Boundary="0 0 210 297" CTM="210 0 0 297 0 0"/></ofd:Layer>'
            '<ofd:Layer ID="5"><ofd:TextObject ID="6" Boundary="0 0 10 10" Font="7" Size="10">'
            '<ofd:TextCode X="0" Y="8">text</ofd:TextCode></ofd:TextObject></ofd:Layer></ofd:Content></ofd:Page>\n'
            ) % (NS, media_id)


def package(path, parts, compress=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path, "w", compress) as z:
        for name, data in parts:
            z.writestr(name, data)


def standard_parts(images, media_files=None):
    media_files = media_files or ["page%d.jpg" % i for i in range(len(images))]
    parts = [("OFD.xml", ofd_xml()), ("Doc_0/Document.xml", document_xml(len(images))),
             ("Doc_0/DocumentRes.xml", res_xml(media_files))]
    for i, data in enumerate(images):
        parts.append(("Doc_0/Pages/Page_%d/Content.xml" % i, content_xml(100 + i)))
        parts.append(("Doc_0/Res/" + media_files[i], data))
    return parts


def patch_central(path, entry, offset, value, fmt="<I"):
    """Changes a field of one entry's central-directory record (and its local header's flags)."""
    data = bytearray(open(path, "rb").read())
    name = entry.encode()
    pos = 0
    while True:
        pos = data.find(b"PK\x01\x02", pos)
        if pos < 0:
            raise SystemExit("entry not found: " + entry)
        name_len = struct.unpack_from("<H", data, pos + 28)[0]
        if bytes(data[pos + 46:pos + 46 + name_len]) == name:
            break
        pos += 4
    struct.pack_into(fmt, data, pos + offset, value)
    if offset == 8:  # general purpose flags live in the local header too
        local = struct.unpack_from("<I", data, pos + 42)[0]
        struct.pack_into(fmt, data, local + 6, value)
    open(path, "wb").write(bytes(data))


def main():
    out, jpeg_a, jpeg_b = sys.argv[1], open(sys.argv[2], "rb").read(), open(sys.argv[3], "rb").read()
    os.makedirs(out, exist_ok=True)
    p = lambda name: os.path.join(out, name)

    package(p("minimal.ofd"), standard_parts([jpeg_a]))
    package(p("no_ofd_xml.ofd"), [x for x in standard_parts([jpeg_a]) if x[0] != "OFD.xml"])
    no_pages = standard_parts([jpeg_a])
    no_pages[1] = ("Doc_0/Document.xml", document_xml(None))
    package(p("no_pages.ofd"), no_pages)
    bad = standard_parts([jpeg_a])
    bad[1] = ("Doc_0/Document.xml", document_xml(1, page_id="x1"))
    package(p("bad_id.ofd"), bad)
    package(p("case_twins.ofd"), standard_parts([jpeg_a, jpeg_b], media_files=["IMG.jpg", "img.jpg"]))

    # The directory claims a Document.xml far larger than any XML part may be.
    package(p("forged_xml_size.ofd"), standard_parts([jpeg_a]))
    patch_central(p("forged_xml_size.ofd"), "Doc_0/Document.xml", 24, 0xFFFFFFF0)
    # The directory claims more image bytes than the entry holds.
    package(p("forged_image_size.ofd"), standard_parts([jpeg_a]), zipfile.ZIP_STORED)
    patch_central(p("forged_image_size.ofd"), "Doc_0/Res/page0.jpg", 24, len(jpeg_a) + 100)
    # An entry flagged as encrypted: it cannot be read without a password.
    package(p("encrypted.ofd"), standard_parts([jpeg_a]))
    patch_central(p("encrypted.ofd"), "Doc_0/Res/page0.jpg", 8, 1, "<H")

    # A zip bomb: a few hundred kilobytes that inflate to more than an XML part may hold.
    with zipfile.ZipFile(p("bomb.ofd"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("OFD.xml", HEAD + "<ofd:OFD " + NS + ">" + " " * (65 << 20) + "</ofd:OFD>")

    # Names that climb out of folders: inside the package they are only entry names.
    climb = standard_parts([jpeg_a], media_files=["../../../../escape.sh"])
    climb = [(n if not n.endswith("escape.sh") else "Doc_0/Res/../../../../escape.sh", d) for n, d in climb]
    climb.append(("../x", b"outside"))
    climb.append(("/abs", b"absolute"))
    package(p("traversal.ofd"), climb)
    odd = standard_parts([jpeg_a], media_files=["page.j$g"])
    package(p("odd_extension.ofd"), odd)


if __name__ == "__main__":
    main()
