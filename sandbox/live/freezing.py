"""Freezing a track to audio."""

import hashlib
import math
import struct
import wave

RATE = 22050


def freeze(track, set_folder):
    """Renders the track to a file, a tone that depends on its music, and lets each of its clips play that."""
    digest = hashlib.sha256("\n".join(track.music).encode()).hexdigest()
    file = f"Samples/Processed/Freeze/Freeze {digest[:8]}.wav"
    (set_folder / file).parent.mkdir(parents=True, exist_ok=True)
    hertz = 220 + int(digest[:4], 16) / 150
    samples = [round(8000 * math.sin(2 * math.pi * hertz * n / RATE)) for n in range(RATE)]
    with wave.open(str(set_folder / file), "wb") as audio:
        audio.setparams((1, 2, RATE, 0, "NONE", ""))
        audio.writeframes(struct.pack(f"<{RATE}h", *samples))
    track.lines += [f"frozen {file}"] * max(1, len(track.values("clip")))


def unfreeze(track):
    track.lines = track.music
