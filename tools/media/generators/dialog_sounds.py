"""The sound of a finished quest, which the dialogs play: a short rising fanfare in C major."""
from generators.sounds import RATE, brass, flute, note_frequency, render
from kvmedia.wav import write_wav

TARGET = "Data/SFX/Sound/Questbelohnung.mp3"


def quest_reward():
    notes = [("C5", 0.0, 0.14), ("E5", 0.14, 0.14), ("G5", 0.28, 0.14), ("C6", 0.42, 0.7)]
    events = []
    for name, start, length in notes:
        events.append((start, length, note_frequency(name), 0.5, flute))
        events.append((start, length, note_frequency(name) / 2, 0.25, brass))
    # The last chord holds under the top note.
    for name in ("C4", "E4", "G4"):
        events.append((0.42, 0.7, note_frequency(name), 0.15, flute))
    return render(events, 1.3)


def generate(out):
    wav = write_wav(out.work("sounds/Questbelohnung.wav"), quest_reward(), RATE)
    out.encode_mp3(wav, TARGET)
