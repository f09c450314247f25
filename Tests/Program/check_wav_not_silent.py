"""Checks that a WAV file the program wrote holds sound: 16-bit PCM with at
least one frame, and a peak above a small floor (silence and a few stray
bits of rounding both fail). Given a start and a length in seconds, only
that stretch counts; it must lie within the file, and its RMS is printed.

    python3 check_wav_not_silent.py PATH [MIN_PEAK [FROM_SECONDS SECONDS]]
"""
import array
import math
import sys
import wave


def main():
    path = sys.argv[1]
    min_peak = int(sys.argv[2]) if len(sys.argv) > 2 else 64
    with wave.open(path, "rb") as wav:
        width, frames = wav.getsampwidth(), wav.getnframes()
        rate, channels = wav.getframerate(), wav.getnchannels()
        data = wav.readframes(frames)
    if width != 2 or frames == 0:
        print(f"{path}: {frames} frames of {width * 8}-bit samples: expected 16-bit sound")
        return 1
    samples = array.array("h")
    samples.frombytes(data[: len(data) - len(data) % 2])
    if sys.byteorder == "big":
        samples.byteswap()
    where = ""
    if len(sys.argv) > 4:
        start, length = float(sys.argv[3]), float(sys.argv[4])
        first, last = int(start * rate), int((start + length) * rate)
        if start < 0 or length <= 0 or last > frames:
            print(f"{path}: {frames} frames at {rate} Hz do not hold {length} s from {start} s")
            return 1
        samples = samples[first * channels : last * channels]
        where = f" from {start} s for {length} s"
    peak = max((abs(s) for s in samples), default=0)
    loud = sum(1 for s in samples if abs(s) >= min_peak)
    rms = math.sqrt(sum(s * s for s in samples) / len(samples)) if samples else 0.0
    print(f"{path}{where}: {frames} frames, peak {peak}, RMS {rms:.1f}, {loud} samples at or above {min_peak}")
    return 0 if peak >= min_peak and rms > 0.0 else 1


if __name__ == "__main__":
    sys.exit(main())
