"""The creatures' alert sounds, one short WAV per kind, named as the creature files
(game/XML/Figuren/*.xml, "SoundPath") give them."""
import math
import random

from generators.sounds import RATE, TWO_PI, envelope, voice
from kvmedia.wav import write_wav


def normalised(out, peak_to=0.8):
    peak = max(1e-9, max(abs(s) for s in out))
    return [s * peak_to / peak for s in out]


def hiss(duration, seed, centre_from, centre_to):
    """Noise through a band that glides: a spider's hiss, an ant's rasp."""
    rng = random.Random(seed)
    n = int(duration * RATE)
    out, low, band = [], 0.0, 0.0
    for i in range(n):
        t = i / n
        centre = centre_from + (centre_to - centre_from) * t
        f = 2 * math.sin(math.pi * centre / RATE)
        low += f * band
        high = rng.uniform(-1, 1) - low - 0.25 * band
        band += f * high
        out.append(band * envelope(i / RATE, duration, 0.03, 0.15))
    return normalised(out)


def spider():
    return hiss(0.6, 11, 4500, 2500)


def ant():
    """Three clicks of the jaws over a dry rasp."""
    rasp = hiss(0.5, 12, 1800, 1500)
    for k in range(3):
        start = int((0.05 + 0.14 * k) * RATE)
        for i in range(int(0.012 * RATE)):
            rasp[start + i] += 0.9 * math.sin(TWO_PI * 3200 * i / RATE) * math.exp(-300 * i / RATE)
    return normalised(rasp)


def goblin():
    """A short nasal cackle: three rising syllables."""
    out = []
    for k in range(3):
        out += voice(0.16, 320 + 40 * k, 380 + 40 * k, (500, 1500, 2600), (700, 1800, 2800), 20 + k)
        out += [0.0] * int(0.04 * RATE)
    return normalised(out)


def bear():
    """A growl: a low voice with a slow rumble."""
    growl = voice(1.0, 95, 70, (450, 800, 2200), (350, 700, 2000), 31)
    return normalised([s * (0.7 + 0.3 * math.sin(TWO_PI * 13 * i / RATE)) for i, s in enumerate(growl)])


def zombie():
    """A long moan sliding down."""
    return normalised(voice(1.2, 140, 100, (350, 800, 2400), (600, 1000, 2300), 41))


def fir():
    """Creaking wood: a slow train of rough pulses through a low resonance."""
    rng = random.Random(51)
    n = int(0.9 * RATE)
    out, y1, y2 = [], 0.0, 0.0
    r = math.exp(-math.pi * 60 / RATE)
    phase = 0.0
    for i in range(n):
        t = i / n
        phase += (18 + 30 * t) / RATE
        pulse = (1.0 if phase % 1.0 < 0.05 else 0.0) * rng.uniform(0.5, 1.0)
        c = 2 * r * math.cos(TWO_PI * (220 + 80 * math.sin(math.pi * t)) / RATE)
        y = pulse + c * y1 - r * r * y2
        y2, y1 = y1, y
        out.append(y * envelope(i / RATE, 0.9, 0.05, 0.2))
    return normalised(out)


def wasp():
    """A buzz: a sawtooth near 220 Hz that wavers."""
    n = int(0.8 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += (210 + 25 * math.sin(TWO_PI * 6 * t)) / RATE
        saw = 2 * (phase % 1.0) - 1
        out.append(saw * envelope(t, 0.8, 0.05, 0.2))
    return normalised(out, 0.6)


SOUNDS = {
    "spinne.wav": spider,
    "goblin.wav": goblin,
    "ameise.wav": ant,
    "baer.wav": bear,
    "zombie.wav": zombie,
    "tanne.wav": fir,
    "wespe.wav": wasp,
}


def generate(out):
    for name, make in SOUNDS.items():
        write_wav(out.path("Data/SFX/Sound/" + name), make(), RATE)
