"""Live without its window: what a person, the control channel and a Remote Script can do."""

from pathlib import Path

import freezing
from remote_scripts import RemoteScripts
from song import Block, Song, split_line


class Refused(Exception):
    """Says, for a person, why Live did not do it."""


class Application:
    version = "12.1.5"

    def __init__(self, home):
        self._home = home
        self.song = Song()
        self.selected = None
        self.playing = False
        self.unsaved = False
        self.answers_save = False
        self.running = True
        user_library = home / "Documents/Ableton/User Library"
        user_library.mkdir(parents=True, exist_ok=True)
        self.scripts = RemoteScripts(user_library, self)

    def tick(self):
        self.scripts.load_new()
        self.scripts.call("tick")

    def quit(self):
        self.running = False

    def close(self):
        self.scripts.call("disconnect")

    def _lacking_plugins(self):
        description = self._home / "sandbox-computer.txt"
        lines = description.read_text().splitlines() if description.exists() else []
        return [line.removeprefix("lacks plugin ").strip() for line in lines if line.startswith("lacks plugin ")]

    def answer_save(self, on):
        """How the person answers Live's question, before it opens another set, whether to save unsaved edits."""
        self.answers_save = on

    def open(self, path):
        """Loads the set, also when it is the one that is shown. Unsaved edits are saved first if the person answers
        so, else dropped."""
        if self.unsaved and self.answers_save and self.song.path:
            self.save()
        self.song = Song(path, Path(path).read_bytes(), self._lacking_plugins())
        self.selected = next(iter(self.song.tracks), None)
        self.playing = self.unsaved = False
        self.scripts.call("notify", "loaded")

    def save(self, path=None):
        """With a path, it is Save As."""
        target = Path(path) if path else self._set_path()
        partial = target.with_name(f".{target.name}.saving")
        partial.write_bytes(self.song.content())
        partial.replace(target)
        self.unsaved = False
        if target != self.song.path:
            self.song.path = target
            self.scripts.call("notify", "renamed")
        self.scripts.call("notify", "saved")

    def play(self, on):
        self.playing = on

    def select(self, track):
        self.selected = self._track(track)

    def add_track(self, track):
        if self.song.opaque is not None or self.song.track(track):
            raise Refused(f"{track} cannot be added to this set.")
        self.selected = Block("track", track)
        self.song.blocks.append(self.selected)
        self.unsaved = True

    def remove_track(self, track):
        self.song.blocks.remove(self._track(track))
        self.selected = next(iter(self.song.tracks), None)
        self.unsaved = True

    def add_line(self, track, line):
        keyword, rest = split_line(line)
        if keyword == "track":
            self.add_track(rest)
        elif keyword:
            self._track(track).lines.append(line.strip())
            self.unsaved = True

    def remove_line(self, track, line):
        lines = self._track(track).lines
        if line not in lines:
            raise Refused(f"{track} has no line {line}.")
        lines.remove(line)
        self.unsaved = True

    def toggle_freeze(self):
        track = self._track(self.selected and self.selected.name)
        if track.frozen:
            freezing.unfreeze(track)
        elif track.device in self.song.lacking_plugins:
            raise Refused(f"{track.name} cannot be frozen without {track.device}.")
        else:
            freezing.freeze(track, self._set_path().parent)
        self.unsaved = True

    def state(self):
        return {
            "path": self.song.path and str(self.song.path),
            "playing": self.playing,
            "unsaved": self.unsaved,
            "selected": self.selected and self.selected.name,
            "scripts": list(self.scripts.running),
            "tracks": [
                {"name": track.name, "lines": track.lines, "frozen": track.frozen, "sharedSound": track.shared_sound}
                for track in self.song.tracks
            ],
        }

    def _set_path(self):
        if not self.song.path:
            raise Refused("Save the set somewhere first.")
        return self.song.path

    def _track(self, name):
        track = self.song.track(name)
        if not track:
            raise Refused(f"There is no track {name}." if name else "Select a track first.")
        return track
