#pragma once
// A small decoder of the engine's binary item format written in Python, for
// analytics tests: it unscrambles a batch (the header's first word is zero,
// so the first scrambled word is the key), checks the header and prints the
// items as JSON, objects keyed by their hash in decimal. It is written from
// the format's description, independently of the engine's reader.

namespace Tolva_TestReconDecoder
{
inline char const* Script()
{
    return R"PY(
import sys, struct, json
data = bytearray(sys.stdin.buffer.read())
key = struct.unpack_from('<Q', data, 0)[0]
out = bytearray()
for i in range(0, len(data) - len(data) % 8, 8):
    w = struct.unpack_from('<Q', data, i)[0]
    out += struct.pack('<Q', w ^ key)
    key = (w << 1) & 0xFFFFFFFFFFFFFFFF
rest = len(data) % 8
if rest:
    tail = int.from_bytes(data[len(data) - rest:], 'little') ^ (key & ((1 << (8 * rest)) - 1))
    out += tail.to_bytes(rest, 'little')
assert out[:8] == b'\0' * 8 and out[8:16] == b'JBUavloT', 'header'
pos = 16
def take(fmt):
    global pos
    v = struct.unpack_from('<' + fmt, out, pos)
    pos += struct.calcsize(fmt)
    return v
scalars = {210: 'b', 81: 'B', 214: 'h', 85: 'H', 114: 'i', 49: 'I', 118: 'q', 53: 'Q', 115: 'f', 119: 'd', 155: 'I'}
def item():
    global pos
    t = out[pos]; pos += 1
    if t in scalars: return take(scalars[t])[0]
    if t == 117: return True
    if t == 55: return False
    if t == 227: return list(take('ff'))
    if t == 191: return list(take('fff'))
    if t == 149:
        n = item()
        s = bytes(out[pos:pos + n]).decode('utf-8'); pos += n
        return s
    if t == 148:
        a = []
        while out[pos] != 84: a.append(item())
        pos += 1
        return a
    if t == 144:
        o = {}
        while out[pos] != 80:
            assert out[pos] == 155, 'key'
            k = item()
            o[str(k)] = item()
        pos += 1
        return o
    raise ValueError('marker %d at %d' % (t, pos - 1))
batch = item()
assert pos == len(out), 'trailing bytes'
print(json.dumps(batch))
)PY";
}
} // namespace Tolva_TestReconDecoder
