"""Checks that a WAV file the program wrote holds sound: 16-bit PCM with at
least one frame, and a peak above a small floor (silence and a few stray
bits of rounding both fail).

    python3 check_wav_not_silent.py PATH [MIN_PEAK]
"""
import array
import sys
import wave


def main():
    path = sys.argv[1]
    min_peak = int(sys.argv[2]) if len(sys.argv) > 2 else 64
    with wave.open(path, "rb") as wav:
        width, frames = wav.getsampwidth(), wav.getnframes()
        data = wav.readframes(frames)
    if width != 2 or frames == 0:
        print(f"{path}: {frames} frames of {width * 8}-bit samples: expected 16-bit sound")
        return 1
    samples = array.array("h")
    samples.frombytes(data[: len(data) - len(data) % 2])
    if sys.byteorder == "big":
        samples.byteswap()
    peak = max((abs(s) for s in samples), default=0)
    loud = sum(1 for s in samples if abs(s) >= min_peak)
    print(f"{path}: {frames} frames, peak {peak}, {loud} samples at or above {min_peak}")
    return 0 if peak >= min_peak else 1


if __name__ == "__main__":
    sys.exit(main())
