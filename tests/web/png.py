"""Just enough PNG reading for screenshots: 8-bit RGB or RGBA, not interlaced."""

import struct
import zlib


class Image:
    def __init__(self, data):
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        at, idat = 8, b""
        while at < len(data):
            length, kind = struct.unpack(">I4s", data[at:at + 8])
            body = data[at + 8:at + 8 + length]
            at += 12 + length
            if kind == b"IHDR":
                self.width, self.height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
                if depth != 8 or color not in (2, 6) or interlace:
                    raise ValueError(f"PNG of depth {depth}, colour type {color}, interlace {interlace}")
                self.channels = 3 if color == 2 else 4
            elif kind == b"IDAT":
                idat += body
        raw = zlib.decompress(idat)
        stride = self.width * self.channels
        rows, previous, at = [], bytearray(stride), 0
        for _ in range(self.height):
            kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
            at += 1 + stride
            self._unfilter(kind, line, previous)
            rows.append(line)
            previous = line
        self.rows = rows

    def _unfilter(self, kind, line, up):
        n = self.channels
        if kind == 0:
            return
        for i in range(len(line)):
            left = line[i - n] if i >= n else 0
            above = up[i]
            corner = up[i - n] if i >= n else 0
            if kind == 1:
                add = left
            elif kind == 2:
                add = above
            elif kind == 3:
                add = (left + above) // 2
            else:
                p = left + above - corner
                pa, pb, pc = abs(p - left), abs(p - above), abs(p - corner)
                add = left if pa <= pb and pa <= pc else above if pb <= pc else corner
            line[i] = (line[i] + add) & 0xFF

    def pixel(self, x, y):
        at = x * self.channels
        return tuple(self.rows[y][at:at + 3])

    def crop(self, width, height):
        """The top left width x height pixels."""
        if width > self.width or height > self.height:
            raise ValueError(f"{width}x{height} is larger than the {self.width}x{self.height} image")
        self.rows = [row[:width * self.channels] for row in self.rows[:height]]
        self.width, self.height = width, height
        return self
