"""What Live's window shows and where: a tree of elements, worked out from Live's state and the window's size.

The window paints this tree and nothing else, so the tree is also what an accessibility client would be shown.
"""

from dataclasses import dataclass, field
from typing import NamedTuple

from song import plugin_name, split_line

GAP = 6
CONTROL_BAR_HEIGHT = 40
RULER_HEIGHT = 22
ROW_HEIGHT = 46
HEADER_WIDTH = 170
BAR_WIDTH = 40
CLIP_BARS = 4
DEVICE_VIEW_HEIGHT = 96
DEVICE_WIDTH = 190
STATUS_BAR_HEIGHT = 34


class Rect(NamedTuple):
    """In pixels from the top left corner of the window's content."""

    x: int
    y: int
    width: int
    height: int

    def contains(self, x, y):
        return self.x <= x < self.x + self.width and self.y <= y < self.y + self.height


@dataclass
class Element:
    role: str  # pane, group, button, label, header, lane, clip, sound, device or entry
    name: str
    rect: Rect
    children: list = field(default_factory=list)
    detail: str = ""
    track: str | None = None  # the track that it belongs to
    line: str | None = None  # the set's line that it shows
    colour: int = 0  # the track's place in the set
    active: bool = False

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()


def lay_out(live, message, width, height):
    inner = width - 2 * GAP
    status_bar = Rect(GAP, height - GAP - STATUS_BAR_HEIGHT, inner, STATUS_BAR_HEIGHT)
    device_view = Rect(GAP, status_bar.y - GAP - DEVICE_VIEW_HEIGHT, inner, DEVICE_VIEW_HEIGHT)
    top = CONTROL_BAR_HEIGHT + 2 * GAP
    panes = [
        _control_bar(live, Rect(GAP, GAP, inner, CONTROL_BAR_HEIGHT)),
        _arrangement(live, Rect(GAP, top, inner, device_view.y - GAP - top)),
        _device_view(live, device_view),
        _status_bar(message, status_bar),
    ]
    return Element("group", "Live", Rect(0, 0, width, height), panes)


def _control_bar(live, rect):
    frozen = live.selected and live.selected.frozen
    names = ["Stop" if live.playing else "Play", "Unfreeze" if frozen else "Freeze", "Save", "Save as", "Open"]
    children = [
        Element("button", name, Rect(rect.x + GAP + 86 * n, rect.y + GAP, 80, 28), active=name in ("Stop", "Unfreeze"))
        for n, name in enumerate(names)
    ]
    scripts = ", ".join(live.scripts.running) or "none"
    note = Rect(rect.x + 2 * GAP + 86 * len(names), rect.y + GAP, 260, 28)
    return Element("pane", "Control Bar", rect, [*children, Element("label", f"Remote Script: {scripts}", note)])


def _arrangement(live, rect):
    ruler = Rect(rect.x + GAP, rect.y, rect.width - HEADER_WIDTH - 3 * GAP, RULER_HEIGHT)
    lanes = Element("group", "Clips", ruler._replace(y=rect.y + RULER_HEIGHT, height=rect.height - RULER_HEIGHT - GAP))
    headers = Element("group", "Track Headers", lanes.rect._replace(x=ruler.x + ruler.width + GAP, width=HEADER_WIDTH))
    tracks = live.song.tracks
    step = min(ROW_HEIGHT, lanes.rect.height // max(1, len(tracks)))
    for n, track in enumerate(tracks):
        row = {"y": lanes.rect.y + n * step, "height": step - 2}
        marks = {"track": track.name, "colour": n, "active": track is live.selected}
        detail = "frozen" if track.frozen else ""
        headers.children.append(Element("header", track.name, headers.rect._replace(**row), detail=detail, **marks))
        lanes.children.append(_lane(track, lanes.rect._replace(**row), marks))
    bars = [
        Element("label", str(bar + 1), ruler._replace(x=ruler.x + bar * BAR_WIDTH, width=BAR_WIDTH))
        for bar in range(0, ruler.width // BAR_WIDTH, CLIP_BARS)
    ]
    return Element("pane", "Arrangement", rect, [Element("group", "Bar Ruler", ruler, bars), lanes, headers])


def _lane(track, rect, marks):
    clips = [("clip", split_line(line)[1], line) for line in track.lines if split_line(line)[0] == "clip"]
    if track.shared_sound:
        clips.append(("sound", "Shared sound", None))
    step = min(CLIP_BARS * BAR_WIDTH, rect.width // max(1, len(clips)))
    children = [
        Element(role, name, rect._replace(x=rect.x + n * step, width=step - 2), line=line, **marks)
        for n, (role, name, line) in enumerate(clips)
    ]
    return Element("lane", track.name, rect, children, **marks)


def _device_view(live, rect):
    track = live.selected
    lines = [line for line in track.music if split_line(line)[0] != "clip"] if track else []
    step = min(DEVICE_WIDTH, (rect.width - GAP) // max(1, len(lines)))
    devices = []
    for n, line in enumerate(lines):
        name, detail = split_line(line)
        if plugin := plugin_name(line):
            lacking = plugin in live.song.lacking_plugins
            name, detail = plugin, "not on this computer" if lacking else line.partition("=")[2].strip()
        place = Rect(rect.x + GAP + n * step, rect.y + GAP, step - GAP, rect.height - 2 * GAP)
        devices.append(Element("device", name, place, detail=detail, track=track.name, line=line))
    return Element("pane", "Device View", rect, devices)


def _status_bar(message, rect):
    entry = Rect(rect.x + GAP, rect.y + 4, 240, rect.height - 8)
    label = entry._replace(x=entry.x + entry.width + GAP, width=rect.width - entry.width - 3 * GAP)
    return Element("pane", "Status Bar", rect, [Element("entry", "New line", entry), Element("label", message, label)])
