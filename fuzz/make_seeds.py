#!/usr/bin/env python3
"""Writes the seed corpora of fuzz/corpus/ from a built tree: make_seeds.py BUILD_DIR.

The Database seeds are made by the built qdquery (an import into a new Database), the help
file seed is the built one, the rest is written here. Length-prefixed pieces are a 16-bit
little-endian length and the bytes, as fuzz_machine.h's TakePiece reads them."""
import io
import os
import struct
import subprocess
import sys
import tempfile
import zipfile

build = sys.argv[1]
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def piece(b):
    return struct.pack("<H", len(b)) + b


def put(target, name, data):
    os.makedirs(os.path.join(root, target), exist_ok=True)
    with open(os.path.join(root, target, name), "wb") as f:
        f.write(data)


CSV = b"""date,key,topic,supp1,note1,program,parameters
1994-03-01,Alpha,Letters,one,The first note,EDIT.COM,A.TXT
0000-00-00,Beta,Undated,,,,
1994-12-31,"Gamma ""quoted"" x",Misc,x,"a, b",,
1995-02-28,Delta,Letters,,,,
"""
JSONL = b"""{"date":"1994-03-01","key":"Alpha","topic":"Letters","note1":"First"}
{"date":"","key":"Beta","topic":"Undated","joins":[1]}
{"date":"1996-02-29","key":"Gamma","topic":"Leap","supp1":"\\u00e9t\\u00e9"}
"""

# Databases of a few records, and the same files damaged in simple ways.
with tempfile.TemporaryDirectory() as tmp:
    for name, text in (("csv", CSV), ("jsonl", JSONL)):
        src = os.path.join(tmp, "in." + name)
        with open(src, "wb") as f:
            f.write(text)
        subprocess.run([os.path.join(build, "bin", "qdquery"), "--import", src,
                        os.path.join(tmp, name.upper())], check=True, stdout=subprocess.DEVNULL)
        files = [open(os.path.join(tmp, name.upper() + ext), "rb").read()
                 for ext in (".QDL", ".QDI", ".QDD")]
        put("database", name, piece(files[0]) + piece(files[1]) + files[2])
        put("database", name + "_short_data", piece(files[0]) + piece(files[1]) + files[2][:-100])
put("database", "empty", b"")

put("query_import", "csv", b"\x00" + CSV)
put("query_import", "csv_truncate", b"\x02" + CSV.replace(b"Alpha", b"A" * 40))
put("query_import", "jsonl", b"\x01" + JSONL)

settings_lines = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "config",
                                   "settings.cpp")).read()
start = settings_lines.index('"[QuillDex]"')
end = settings_lines.index("};", start)
lines = [l.strip().rstrip(",").strip('"') for l in settings_lines[start:end].splitlines()]
settings = ("\r\n".join(lines) + "\r\n").encode()
put("settings", "default", settings)
put("settings", "odd", b"[QuillDex]\nDateStyle=US\nBeepFrequency=32767\nTextColor=lightred\n"
    b"Line-Date=Datum und Zeit lang\nStartEditingAt=Supp3\n\x1a")
put("transient_file", "handoff",
    piece(settings) + piece(b"C:\\DATA\\MYDB\r\n") +
    b"\x02" + bytes([7]) + b"EDIT.COM" + b" " * 43 + bytes([5]) + b"A.TXT")
put("transient_file", "drive_d", piece(b"[QUILLDEX]\r\nTRANSIENTFILEONDRIVE=D\r\n") + piece(b""))

state = bytearray(2897)
state[0] = 3
state[1:1 + 11] = bytes([10]) + b"QDBACK.BAT"
state[128:128 + 7] = bytes([6]) + b"C:\\DB\\"
state[208:208 + 2] = bytes([1]) + b"T"
state[376] = 1
state[382] = 1
search = bytes([1, 3, 0]) + (bytes([5]) + b"ALPHA" + b" " * 11) + bytes(17 * 8)
state[383:383 + 156] = search
listblock = bytearray(65032)
struct.pack_into("<hh", listblock, 0, 2, 0)
put("state_file", "state_only", bytes(state))
put("state_file", "state_and_list", bytes(state) + bytes(listblock))

put("command", "copy_and_if", piece(b"ECHO hello") + b"@ECHO OFF\r\nREM a batch\r\n"
    b"COPY C:\\DB\\T.QDL C:\\DB\\T.BAK\r\nIF EXIST C:\\DB\\T.BAK DEL C:\\DB\\T.BAK\r\n"
    b"IF NOT ERRORLEVEL 1 GOTO end\r\nECHO %1 %2 %3\r\n:end\r\nCD \\DB\r\nC:\r\n")
put("command", "loop", piece(b"X.BAT") + b":a\r\nCALL X.BAT\r\nGOTO a\r\n")
put("command", "print", piece(b"COPY C:\\DB\\T.QDL PRN:") + b"PAUSE\r\nCOPY CON C:\\Y\r\nEXIT\r\n")

put("script", "events", b"# a script\nkey Enter\ntype Hello, world\nclick 10 20\n"
    b"snap main\ninterrupt 3\n\xef\xbb\xbfkey F1\n\nbogus line\n")

put("help_file", "built", open(os.path.join(build, "data", "QUILLDEX.HLP"), "rb").read())

words = [b"ALPHA", b"BETA", b"DELTA", b"GAMMA", b"LETTERS"]
plk = b"".join(bytes([len(w)]) + w + b" " * (16 - len(w)) for w in words)
put("pick_list", "words", piece(b"DE") + plk)
put("pick_list", "short", piece(b"ZZ") + plk[:-3])

for name in ("REPORT.TXT", "PRN", "CLOCK$.X", "T.QDL", "A.B.C", "..\\X", "NAME.TOOLONG"):
    put("export_name", name.replace("\\", "_").replace("$", "_").replace(".", "_"), name.encode())

buf = io.BytesIO()
with zipfile.ZipFile(buf, "w") as z:
    z.writestr("T.QDL", b"x" * 100, compress_type=zipfile.ZIP_DEFLATED)
    z.writestr("DB/T.QDI", b"index", compress_type=zipfile.ZIP_STORED)
    z.writestr("../../ESCAPE", b"no")
    z.writestr("DIR/", b"")
put("pkunzip", "archive", buf.getvalue())
