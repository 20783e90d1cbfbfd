"""Tests of the mix check's sums: what meets at the loudest moment, and what the ear hears."""

import unittest

import numpy as np

from mix_check import MASTER, RATE, loudest_moment, window_levels


def effect(high, low, length=100):
    samples = np.zeros(length)
    samples[10], samples[20] = high, -low
    return samples


class LoudestMoment(unittest.TestCase):
    storm = np.stack([effect(0.3, 0.1), effect(0.2, 0.25)], axis=1)   # per channel

    def test_the_peaks_of_one_sign_meet_each_at_its_played_volume(self):
        cases = [
            # effects besides the thunder, expected sum before the master volume, the one over
            ({"win": effect(0.4, 0.1)}, 0.3 + 0.2 + 0.4, "win"),
            ({"win": effect(0.1, 0.1)}, 0.25 + 0.5 + 0.1, "win"),                 # below centre
            ({"win": effect(0.1, 0.1), "jump": effect(0.2, 0.0)}, 0.25 + 0.5 + 0.1, "win"),
            ({"win": effect(0.1, 0.1), "snore": effect(1.0, 1.0)},                 # played at 50
             0.25 + 0.5 + 50 / 255, "snore"),
            ({"win": effect(0.1, 0.1), "tap": effect(0.9, 0.9)}, 0.25 + 0.5 + 0.1, "win"),
        ]
        for others, expected, over in cases:
            with self.subTest(over=over, others=sorted(others)):
                effects = dict(others, lightning=effect(0.2, 0.5))
                worst, loudest = loudest_moment(self.storm, effects, 1.0)
                self.assertAlmostEqual(worst, expected * MASTER)
                self.assertEqual(loudest, over)

    def test_the_halved_voices_of_the_default_mixer_halve_the_sum(self):
        effects = {"win": effect(0.4, 0.1), "lightning": effect(0.2, 0.5)}
        self.assertAlmostEqual(loudest_moment(self.storm, effects, 0.5)[0],
                               loudest_moment(self.storm, effects, 1.0)[0] / 2)


class Hearing(unittest.TestCase):
    def test_only_the_band_where_the_ear_is_keenest_counts(self):
        t = np.arange(RATE // 2) / RATE
        for frequency, heard in [(1000, True), (3000, True), (150, False), (9000, False)]:
            with self.subTest(frequency=frequency):
                level = window_levels(0.5 * np.sin(2 * np.pi * frequency * t)).max()
                if heard:
                    self.assertAlmostEqual(level, 0.5 / np.sqrt(2), places=2)
                else:
                    self.assertLess(level, 0.01)


if __name__ == "__main__":
    unittest.main()
