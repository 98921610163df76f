#!/usr/bin/env python3
"""Writes the town's tile map (res/test_zhucheng_resource/main_city.tmx) from a text picture.

Usage: town_map_gen.py <picture.txt> <out.tmx>

The picture has one character per cell, rows from the top. Its characters give the cell's event
number (the tile id of the layer "event", GID = event number, as the town reads it):
  '#' 0 blocked          '.' 1 ground            ',' 2 ground behind scenery
  '3'..'8' the entrance of that building
  'c'..'h' ground of building 3..8 (23..28)       'C'..'H' building 3..8 itself (43..48)
  'T' scenery (84)
Lines starting with ';' are comments. The tileset images are written beside the map. The six drawn layers "tu_1".."tu_6" take their tiles from
the tilesets of the images tu_1.png..tu_6.png (4 x 3 tiles of 80 each): tu_1 is the ground under every
cell, tu_2 the building grounds, tu_3 the buildings, tu_4 the scenery, tu_5 the paths in front of
the entrances, tu_6 the half-hidden ground.
"""
import os
import struct
import sys
import zlib

TILE = 80
EVENT_TILES = 100  # the event tileset: GIDs 1..100
SET_TILES = 12  # 4 x 3 tiles: the images are 320 x 240, as the art manifest lists tu_1 and tu_6


def event_of(ch):
    if ch == '#': return 0
    if ch == '.': return 1
    if ch == ',': return 2
    if ch in '345678': return int(ch)
    if 'c' <= ch <= 'h': return 20 + 3 + ord(ch) - ord('c')
    if 'C' <= ch <= 'H': return 40 + 3 + ord(ch) - ord('C')
    if ch == 'T': return 84
    raise SystemExit(f"town_map_gen: unknown cell character {ch!r}")


# The tilesets' colours: ground, building grounds, buildings, scenery, entrance paths, the
# half-hidden ground, and the (invisible) event tiles.
COLOURS = {'tu_1': (118, 170, 86), 'tu_2': (196, 172, 120), 'tu_3': (120, 110, 150), 'tu_4': (46, 110, 60),
           'tu_5': (214, 196, 150), 'tu_6': (90, 140, 70), 'event': (200, 60, 200)}


def write_png(path, width, height, colour):
    """A tileset image: every tile a flat colour with a darker rim, so the grid reads."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            rim = x % TILE in (0, TILE - 1) or y % TILE in (0, TILE - 1)
            shade = 0.82 if rim else (0.95 if ((x // 8 + y // 8) % 2) else 1.0)
            row += bytes(int(c * shade) for c in colour)
        rows.append(bytes(row))
    raw = zlib.compress(b''.join(rows), 9)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', raw) + chunk(b'IEND', b''))


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    rows = [l.rstrip('\n') for l in open(sys.argv[1], encoding='utf-8') if l.strip() and not l.startswith(';')]
    width = len(rows[0])
    if any(len(r) != width for r in rows):
        raise SystemExit("town_map_gen: rows of different widths")
    height = len(rows)
    events = [[event_of(c) for c in r] for r in rows]

    def first_gid(k):  # tileset of tu_k
        return EVENT_TILES + 1 + (k - 1) * SET_TILES

    def layer_tile(k, x, y):
        e = events[y][x]
        pick = (x * 7 + y * 3) % SET_TILES
        if k == 1: return first_gid(1) + pick
        if k == 2 and 20 <= e < 40: return first_gid(2) + pick
        if k == 3 and 40 <= e < 84: return first_gid(3) + pick
        if k == 4 and (e >= 84 or e == 0): return first_gid(4) + pick
        if k == 5 and 3 <= e < 20: return first_gid(5) + pick
        if k == 6 and e == 2: return first_gid(6) + pick
        return 0

    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{width}" '
           f'height="{height}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0">',
           f' <tileset firstgid="1" name="event" tilewidth="{TILE}" tileheight="{TILE}" '
           f'tilecount="{EVENT_TILES}" columns="10">',
           f'  <image source="event.png" width="{10 * TILE}" height="{10 * TILE}"/>', ' </tileset>']
    for k in range(1, 7):
        out += [f' <tileset firstgid="{first_gid(k)}" name="tu_{k}" tilewidth="{TILE}" tileheight="{TILE}" '
                f'tilecount="{SET_TILES}" columns="4">',
                f'  <image source="tu_{k}.png" width="{4 * TILE}" height="{3 * TILE}"/>', ' </tileset>']
    lid = 1
    for k in range(1, 7):
        out.append(f' <layer id="{lid}" name="tu_{k}" width="{width}" height="{height}">')
        out.append('  <data encoding="csv">')
        out.append(',\n'.join(','.join(str(layer_tile(k, x, y)) for x in range(width)) for y in range(height)))
        out += ['</data>', ' </layer>']
        lid += 1
    out.append(f' <layer id="{lid}" name="event" width="{width}" height="{height}" visible="0">')
    out.append('  <data encoding="csv">')
    out.append(',\n'.join(','.join(str(e) for e in r) for r in events))
    out += ['</data>', ' </layer>', '</map>', '']
    open(sys.argv[2], 'w', encoding='utf-8').write('\n'.join(out))
    # The tileset images beside the map (the map names them relative to its own folder).
    folder = os.path.dirname(os.path.abspath(sys.argv[2]))
    for k in range(1, 7):
        write_png(os.path.join(folder, f'tu_{k}.png'), 4 * TILE, 3 * TILE, COLOURS[f'tu_{k}'])
    write_png(os.path.join(folder, 'event.png'), 10 * TILE, 10 * TILE, COLOURS['event'])


if __name__ == '__main__':
    main()
