"""Just enough GIF reading for comparing screenshots with the pictures: the
first image of a stream, with its global or local colour table, interlaced or
not."""


class Image:
    def __init__(self, data):
        if data[:6] not in (b"GIF87a", b"GIF89a"):
            raise ValueError("not a GIF stream")
        self.width = data[6] | data[7] << 8
        self.height = data[8] | data[9] << 8
        flags, at = data[10], 13
        table = []
        if flags & 0x80:
            size = 3 << ((flags & 7) + 1)
            table = [tuple(data[at + i:at + i + 3]) for i in range(0, size, 3)]
            at += size
        while data[at] == 0x21:  # extension blocks: skipped
            at += 2
            while data[at]:
                at += data[at] + 1
            at += 1
        if data[at] != 0x2C:
            raise ValueError("no image in the GIF stream")
        left, top = data[at + 1] | data[at + 2] << 8, data[at + 3] | data[at + 4] << 8
        width, height = data[at + 5] | data[at + 6] << 8, data[at + 7] | data[at + 8] << 8
        image_flags = data[at + 9]
        at += 10
        if image_flags & 0x80:
            size = 3 << ((image_flags & 7) + 1)
            table = [tuple(data[at + i:at + i + 3]) for i in range(0, size, 3)]
            at += size
        code_size = data[at]
        at += 1
        stream = bytearray()
        while data[at]:
            stream += data[at + 1:at + 1 + data[at]]
            at += data[at] + 1
        indices = self._lzw(stream, code_size, width * height)
        rows = list(range(height))
        if image_flags & 0x40:
            rows = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, height, step)]
        background = table[data[11]] if data[11] < len(table) else (0, 0, 0)
        self.pixels = [[background] * self.width for _ in range(self.height)]
        for i, y in enumerate(rows):
            line = self.pixels[top + y] if top + y < self.height else None
            if line is None:
                continue
            for x in range(width):
                if left + x < self.width:
                    line[left + x] = table[indices[i * width + x]]

    @staticmethod
    def _lzw(stream, code_size, count):
        clear, end = 1 << code_size, (1 << code_size) + 1
        width, bits, buffer, at = code_size + 1, 0, 0, 0
        dictionary = [bytes([i]) for i in range(clear)] + [b"", b""]
        out, previous = bytearray(), None
        while len(out) < count:
            while bits < width:
                if at >= len(stream):
                    return out
                buffer |= stream[at] << bits
                bits += 8
                at += 1
            code = buffer & ((1 << width) - 1)
            buffer >>= width
            bits -= width
            if code == clear:
                width, dictionary, previous = code_size + 1, dictionary[:clear + 2], None
                continue
            if code == end:
                break
            if code < len(dictionary):
                entry = dictionary[code]
                if previous is not None:
                    dictionary.append(previous + entry[:1])
            else:
                entry = previous + previous[:1]
                dictionary.append(entry)
            out += entry
            previous = entry
            if len(dictionary) == 1 << width and width < 12:
                width += 1
        return out

    def pixel(self, x, y):
        return self.pixels[y][x]
