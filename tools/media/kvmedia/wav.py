"""WAV writing (16-bit PCM) with the standard library only."""
import array
import wave


def write_wav(path, samples, rate=22050, channels=1):
    """samples: floats in -1..1, interleaved when channels > 1."""
    data = array.array("h", (int(max(-1.0, min(1.0, s)) * 32767) for s in samples))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())
    return path
