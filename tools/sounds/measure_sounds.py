#!/usr/bin/env python3
"""Measures the rendered sound effects: loudness, peak, offset and where their energy lies.

    measure_sounds.py [--check] EFFECT.wav [...]

For each effect: RMS and peak in dBFS, DC offset in % of full scale, the share of its energy
above 250 Hz (what a laptop's small speakers can play) and its spectral centroid (where its
energy sits on average: how bright it sounds). --check fails an effect with an offset above
0.1 % or less than half its energy above 250 Hz.
"""

import argparse
import math
import sys
import wave

import numpy as np

SMALL_SPEAKER_HZ = 250
LARGEST_DC = 0.001


def read(path):
    with wave.open(path, "rb") as source:
        rate = source.getframerate()
        values = np.frombuffer(source.readframes(source.getnframes()), dtype="<i2")
        values = values.reshape(-1, source.getnchannels()).mean(axis=1)
    return values / 32768.0, rate


def decibels(value):
    return 20 * math.log10(value) if value > 0 else -math.inf


def figures(samples, rate):
    spectrum = np.abs(np.fft.rfft(samples)) ** 2
    frequencies = np.fft.rfftfreq(len(samples), 1 / rate)
    return {
        "rms": decibels(float(np.sqrt(np.mean(samples ** 2)))),
        "peak": decibels(float(np.abs(samples).max())),
        "dc": float(abs(samples.mean())),
        "above": float(spectrum[frequencies >= SMALL_SPEAKER_HZ].sum() / spectrum.sum()),
        "centroid": float((spectrum * frequencies).sum() / spectrum.sum()),
    }


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("sounds", nargs="+")
    args = parser.parse_args(argv)
    failed = False
    for path in args.sounds:
        samples, rate = read(path)
        f = figures(samples, rate)
        name = path.rsplit("/", 1)[-1]
        print(f"{name}: {len(samples) / rate:.2f} s, RMS {f['rms']:.1f} dB, peak {f['peak']:.1f} dBFS, "
              f"DC {100 * f['dc']:.2f} %, above {SMALL_SPEAKER_HZ} Hz {100 * f['above']:.0f} %, "
              f"centroid {f['centroid']:.0f} Hz")
        if args.check:
            if f["dc"] > LARGEST_DC:
                print(f"  FAIL: sits {100 * f['dc']:.2f} % off centre")
                failed = True
            if f["above"] < 0.5:
                print(f"  FAIL: only {100 * f['above']:.0f} % of its energy above {SMALL_SPEAKER_HZ} Hz")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
