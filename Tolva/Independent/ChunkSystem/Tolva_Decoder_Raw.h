#pragma once
// Raw access to the platform file under an engine file handle, for the
// archive decoders. Decoders read their own headers and compressed bytes here,
// below the file layer: the handle's logical position (which counts
// decompressed bytes) does not see these reads.
//
// Threads: any thread that holds the handle; one thread per handle at a time (a
// threaded decoder's read thread, or the loading thread).

namespace Tolva_Decoder_Raw
{
// Buffered read of exactly size bytes; false when they are not all there.
bool Read(int handle, void* dst, unsigned int size);
// Large read straight into dst (what the handle's read buffer holds first).
bool ReadFast(int handle, void* dst, unsigned int size);
// Absolute seek of the platform file.
bool Seek(int handle, unsigned int position);
// Forward skip without reading into a caller's buffer.
bool Skip(int handle, unsigned int size);
} // namespace Tolva_Decoder_Raw
