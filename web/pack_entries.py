#!/usr/bin/env python3
# Entries of a resource pack copied out as files: pack_entries.py PACK OUT_DIR NAME... PACK names
# the pack without its endings (PACK.def lists each entry as "name offset size", PACK.pak holds
# the bytes). Each NAME is written to OUT_DIR/NAME with the bytes the game reads for it; a name
# the pack does not list, or whose bytes lie outside the pack, fails the build.
import os
import sys


def read_index(def_path):
    entries = {}
    with open(def_path, encoding='utf-8') as index:
        for line in index:
            fields = line.split()
            if len(fields) == 3:
                entries[fields[0]] = (int(fields[1]), int(fields[2]))
    return entries


def main():
    pack, out_dir, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    entries = read_index(pack + '.def')
    with open(pack + '.pak', 'rb') as bytes_file:
        contents = bytes_file.read()
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        if name not in entries:
            sys.exit(f'pack_entries.py: {pack}.def has no entry {name}')
        offset, size = entries[name]
        if offset + size > len(contents):
            sys.exit(f'pack_entries.py: {name} lies outside {pack}.pak')
        with open(os.path.join(out_dir, name), 'wb') as out:
            out.write(contents[offset:offset + size])


main()
