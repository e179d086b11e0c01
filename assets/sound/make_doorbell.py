#!/usr/bin/env python3
"""Writes doorbell.wav: the reminder's two-tone doorbell ("ding-dong").

Each tone is a struck bell: a fundamental with a few inharmonic partials, each dying
away at its own rate. 22050 Hz, 16-bit mono, about 1.6 seconds.

    python3 make_doorbell.py [OUTPUT]
"""
import math
import struct
import sys
import wave

RATE = 22050
# (start second, fundamental in Hz): E5 then C5, as a two-note door chime.
STRIKES = [(0.0, 659.25), (0.55, 523.25)]
# (frequency ratio, loudness, decay per second) of a bell's partials.
PARTIALS = [(1.0, 1.0, 3.0), (2.0, 0.45, 4.5), (2.76, 0.25, 6.0), (5.4, 0.12, 9.0)]
LENGTH = 1.6


def sample(t):
    value = 0.0
    for start, fundamental in STRIKES:
        age = t - start
        if age < 0:
            continue
        attack = min(1.0, age / 0.004)  # a 4 ms strike, so the tone starts without a click
        for ratio, loudness, decay in PARTIALS:
            value += attack * loudness * math.exp(-decay * age) * math.sin(2 * math.pi * fundamental * ratio * age)
    fade = min(1.0, (LENGTH - t) / 0.05)  # end in silence
    return value * fade * 0.38


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "doorbell.wav"
    frames = bytearray()
    for i in range(int(RATE * LENGTH)):
        value = max(-1.0, min(1.0, sample(i / RATE)))
        frames += struct.pack("<h", int(value * 32767))
    with wave.open(output, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


if __name__ == "__main__":
    main()
