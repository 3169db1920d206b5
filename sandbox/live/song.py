"""A set as Live holds it in memory, in the stand-in engine's text format."""

from dataclasses import dataclass, field
from pathlib import Path

HEADINGS = ("track", "return", "scene")


def split_line(line):
    """Gives a line's keyword and the rest."""
    keyword, _, rest = line.strip().partition(" ")
    return keyword, rest.strip()


def plugin_name(line):
    """The NAME of "plugin FORMAT NAME = DATA"; None for any other line."""
    keyword, rest = split_line(line)
    return split_line(rest.partition("=")[0])[1] if keyword == "plugin" else None


@dataclass(eq=False)
class Block:
    """A track, a return or a scene."""

    kind: str
    name: str
    lines: list = field(default_factory=list)
    shared_sound: list = field(default_factory=list)  # the files that the script placed; they are never saved

    @property
    def uid(self):
        return f"{self.kind}:{self.name}"

    def values(self, keyword):
        return [rest for found, rest in map(split_line, self.lines) if found == keyword]

    @property
    def frozen(self):
        return bool(self.values("frozen"))

    @property
    def device(self):
        """The name of its first plug-in, or None."""
        return next(filter(None, map(plugin_name, self.lines)), None)

    @property
    def music(self):
        """The lines that decide how it sounds."""
        return [line for line in self.lines if split_line(line)[0] != "frozen"]


class Song:
    def __init__(self, path=None, content=b"Live 12.1.5\n", lacking_plugins=()):
        self.path = Path(path) if path else None
        self.lacking_plugins = set(lacking_plugins)
        self.opaque = None if content.startswith(b"Live ") else content
        self.settings = []
        self.blocks = []
        if self.opaque is None:
            self._parse(content.decode(errors="replace"))

    def _parse(self, text):
        lines = self.settings
        for line in filter(None, map(str.strip, text.splitlines())):
            keyword, rest = split_line(line)
            if keyword in HEADINGS:
                self.blocks.append(Block(keyword, rest))
                lines = self.blocks[-1].lines
            else:
                lines.append(line)

    def of_kind(self, kind):
        return [block for block in self.blocks if block.kind == kind]

    @property
    def tracks(self):
        return self.of_kind("track")

    def track(self, name):
        """The track of that name or uid, or None."""
        return next((track for track in self.tracks if name in (track.name, track.uid)), None)

    def uids(self):
        return {f"{kind}s": [block.uid for block in self.of_kind(kind)] for kind in HEADINGS}

    def content(self):
        """What a save writes. As in Live, the data of a plug-in that this computer lacks is lost."""
        if self.opaque is not None:
            return self.opaque
        lines = list(self.settings)
        for block in self.blocks:
            lines += ["", f"{block.kind} {block.name}", *(f"  {self._as_saved(line)}" for line in block.lines)]
        return "".join(f"{line}\n" for line in lines).encode()

    def _as_saved(self, line):
        return line.partition("=")[0].strip() if plugin_name(line) in self.lacking_plugins else line
