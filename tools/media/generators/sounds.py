"""The music and the sound effects, synthesised here: a title tune, a battle tune and the combat
effects, each encoded in the format its file name says (MP3 with lame, Ogg Vorbis with oggenc,
WAV as it is)."""
import math
import random

from kvmedia.wav import write_wav

RATE = 22050
TWO_PI = 2 * math.pi


def note_frequency(name):
    """'A4' → 440 Hz; sharps as '#'."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    base = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((base + 12 * (octave - 4)) / 12)


def render(events, length, rate=RATE):
    """events: (start s, duration s, frequency, volume, voice); voice(phase, t, duration) → sample."""
    out = [0.0] * int(length * rate)
    for start, duration, freq, volume, voice in events:
        first = int(start * rate)
        count = int(duration * rate)
        step = freq / rate
        phase = 0.0
        for i in range(count):
            j = first + i
            if j >= len(out):
                break
            out[j] += volume * voice(phase, i / rate, duration)
            phase += step
    peak = max(1e-9, max(abs(s) for s in out))
    return [s * 0.85 / peak for s in out]


def envelope(t, duration, attack=0.01, release=0.08):
    if t < attack:
        return t / attack
    if t > duration - release:
        return max(0.0, (duration - t) / release)
    return 1.0


def flute(phase, t, duration):
    p = TWO_PI * phase
    vibrato = 1 + 0.004 * math.sin(TWO_PI * 5 * t)
    tone = math.sin(p * vibrato) + 0.3 * math.sin(2 * p) + 0.1 * math.sin(3 * p)
    return tone * envelope(t, duration, 0.04, 0.12) * math.exp(-0.6 * t)


def pluck(phase, t, duration):
    p = TWO_PI * phase
    return (math.sin(p) + 0.5 * math.sin(2 * p) + 0.25 * math.sin(3 * p)) * math.exp(-4 * t) * envelope(t, duration, 0.003, 0.05)


def pad(phase, t, duration):
    p = TWO_PI * phase
    return (math.sin(p) + 0.4 * math.sin(1.003 * p)) * envelope(t, duration, 0.3, 0.4)


def brass(phase, t, duration):
    # A bright saw, softened by its own envelope.
    saw = 2 * (phase % 1.0) - 1
    return saw * envelope(t, duration, 0.02, 0.06) * (0.7 + 0.3 * math.exp(-5 * t))


def drum(phase, t, duration):
    # A falling sine for the body of the drum.
    return math.sin(TWO_PI * (60 * t + 40 * (1 - math.exp(-t * 30)) / 30)) * math.exp(-9 * t)


def title_theme():
    """A calm tune in D major over plucked chords, 16 bars of 3/4 at 96 beats a minute."""
    beat = 60 / 96
    melody = ("F#5 2|E5 1|D5 3|A4 2|B4 1|A4 3|D5 1|E5 1|F#5 1|G5 2|F#5 1|E5 3|rest 3|"
              "A5 2|G5 1|F#5 3|E5 2|F#5 1|D5 3|B4 1|C#5 1|D5 1|E5 2|C#5 1|D5 3|rest 3")
    chords = ["D3 F#3 A3", "G3 B3 D4", "D3 F#3 A3", "A2 C#3 E3",
              "D3 F#3 A3", "G3 B3 D4", "A2 C#3 E3", "A2 C#3 E3",
              "D3 F#3 A3", "G3 B3 D4", "D3 F#3 A3", "B2 D3 F#3",
              "G3 B3 D4", "A2 C#3 E3", "D3 F#3 A3", "D3 F#3 A3"]
    events = []
    t = 0.0
    for item in melody.split("|"):
        name, beats = item.split()
        duration = int(beats) * beat
        if name != "rest":
            events.append((t, duration * 0.98, note_frequency(name), 0.5, flute))
        t += duration
    for bar, chord in enumerate(chords):
        start = bar * 3 * beat
        notes = chord.split()
        for b in range(3):
            for k, name in enumerate(notes):
                events.append((start + b * beat + k * 0.03, 0.6, note_frequency(name), 0.18, pluck))
        events.append((start, 3 * beat, note_frequency(notes[0]) / 2, 0.12, pad))
    return render(events, len(chords) * 3 * beat + 1.0)


def battle_theme():
    """A driving tune in A minor, 8 bars of 4/4 at 150 beats a minute, with drums."""
    beat = 60 / 150
    riff = ["A4", "A4", "C5", "A4", "G4", "A4", "E5", "D5"]
    roots = ["A2", "A2", "F2", "G2", "A2", "A2", "F2", "E2"]
    events = []
    for bar in range(8):
        start = bar * 4 * beat
        for i, name in enumerate(riff):
            freq = note_frequency(name) * (2 ** (3 / 12) if bar in (2, 6) else 1)
            events.append((start + i * beat / 2, beat / 2 * 0.9, freq, 0.35, brass))
        for b in range(4):
            events.append((start + b * beat, beat * 0.9, note_frequency(roots[bar]), 0.4, brass))
            events.append((start + b * beat, 0.3, 1.0, 0.9 if b % 2 == 0 else 0.6, drum))
    return render(events, 8 * 4 * beat + 0.5)


def swoosh():
    """A sword cutting the air: noise through a resonance that sweeps up and down."""
    rng = random.Random(3)
    n = int(0.35 * RATE)
    out, low, band = [], 0.0, 0.0
    for i in range(n):
        t = i / n
        centre = 300 + 2500 * math.sin(math.pi * t)
        f = 2 * math.sin(math.pi * centre / RATE)
        noise = rng.uniform(-1, 1)
        low += f * band
        high = noise - low - 0.3 * band
        band += f * high
        out.append(band * math.sin(math.pi * t) ** 2)
    peak = max(abs(s) for s in out)
    return [s * 0.8 / peak for s in out]


def voice(duration, pitch_from, pitch_to, formants_from, formants_to, seed):
    """A short vowel: a pulse train through resonators gliding between two vowels."""
    rng = random.Random(seed)
    n = int(duration * RATE)
    states = [[0.0, 0.0] for _ in formants_from]
    phase = 0.0
    out = []
    for i in range(n):
        t = i / n
        pitch = pitch_from + (pitch_to - pitch_from) * t
        phase += pitch / RATE
        source = (1.0 if phase % 1.0 < 0.08 else 0.0) + 0.02 * rng.uniform(-1, 1)
        sample = 0.0
        for k, state in enumerate(states):
            freq = formants_from[k] + (formants_to[k] - formants_from[k]) * t
            r = math.exp(-math.pi * 90 / RATE)
            c = 2 * r * math.cos(TWO_PI * freq / RATE)
            y = source + c * state[0] - r * r * state[1]
            state[1], state[0] = state[0], y
            sample += y / (k + 1)
        out.append(sample * envelope(i / RATE, duration, 0.02, 0.12))
    peak = max(abs(s) for s in out)
    return [s * 0.8 / peak for s in out]


def hurt():
    """"Au!": from the vowel a to u, the voice falling."""
    return voice(0.45, 260, 180, (800, 1200, 2500), (350, 800, 2300), 5)


def die():
    """A long falling groan and a thud."""
    groan = voice(1.1, 180, 90, (700, 1100, 2400), (400, 750, 2200), 7)
    thud = [math.sin(TWO_PI * 55 * i / RATE) * math.exp(-8 * i / RATE) for i in range(int(0.5 * RATE))]
    out = groan + [0.0] * int(0.1 * RATE)
    out += [0.9 * s for s in thud]
    return out


def clang():
    """Steel on steel: inharmonic partials dying away at their own rates."""
    partials = [(523, 1.0, 4.0), (1410, 0.6, 6.0), (2330, 0.45, 8.0), (3690, 0.3, 11.0), (5120, 0.2, 15.0)]
    n = int(0.8 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        s = sum(a * math.sin(TWO_PI * f * t) * math.exp(-d * t) for f, a, d in partials)
        out.append(s * min(1.0, t / 0.002))
    peak = max(abs(s) for s in out)
    return [s * 0.8 / peak for s in out]


def generate(out):
    pieces = [
        ("Data/SFX/Musik/main_theme.mp3", title_theme),
        ("Data/SFX/Musik/Kampfmusik.mp3", battle_theme),
        ("Data/SFX/Sound/sword_swoosh.wav", swoosh),
        ("Data/SFX/Sound/hurt_au.wav", hurt),
        ("Data/SFX/Sound/die.ogg", die),
        ("Data/SFX/Sound/sword_touch.mp3", clang),
    ]
    for target, make in pieces:
        if target.endswith(".wav"):
            write_wav(out.path(target), make(), RATE)
            continue
        wav = write_wav(out.work("sounds/" + target.rsplit("/", 1)[1] + ".wav"), make(), RATE)
        if target.endswith(".mp3"):
            out.encode_mp3(wav, target)
        else:
            out.encode_ogg(wav, target)
