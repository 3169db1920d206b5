"""What the script tells the desktop, and does for it. Everything here runs on Live's own thread."""

import json

from .protocol import SCRIPT_VERSION, Link
from .session import Session
from .sounds import Refusal


class Script:
    def __init__(self, live):
        self._live = live
        self._link = Link()
        self._session = None
        self._told_playing = None

    def tick(self):
        if not self._link.connected:
            self._end_session()
            if not self._link.try_to_connect():
                return
            self._say_hello()
        for line in self._link.receive():
            self._handle(line)
        if self._told_playing != self._live.playing:
            self._told_playing = self._live.playing
            self._link.send("transport", playing=self._live.playing)
        if self._session:
            self._session.tick()

    def notify(self, event):
        if event == "loaded":
            self._end_session()
            self._say_hello()
        elif event == "renamed":
            self._link.send("set_changed", set=self._set())
        elif event == "saved":
            self._link.send("saved", set=self._set(), uids=self._live.song.uids())

    def disconnect(self):
        self._link.close()
        self._end_session()

    def _set(self):
        return {"path": str(self._live.song.path or "")}

    def _say_hello(self):
        self._link.send("hello", script=SCRIPT_VERSION, live=self._live.version, set=self._set())
        self._told_playing = None  # a hello makes the desktop forget it

    def _end_session(self):
        if self._session:
            self._session.end()
        self._session = None

    def _handle(self, line):
        """What the script does not understand is reported, so that a slip of the desktop shows in its log."""
        try:
            message = json.loads(line)
            if message["v"] != 1:
                raise ValueError("unknown protocol version")
            getattr(self, f"_on_{message['type']}")(message)
        except (ValueError, KeyError, TypeError, AttributeError) as error:
            self._link.send("error", message=f"{type(error).__name__}: {error}")

    def _on_hello_ack(self, _message):
        pass

    def _on_ping(self, message):
        self._link.send("pong", id=message["id"])

    def _on_probe(self, message):
        song = self._live.song
        checks = [
            ("set", song.path is not None, str(song.path or "No set is open.")),
            ("tracks", song.opaque is None, f"{len(song.tracks)} can be read."),
            ("done", True, None),
        ]
        for name, ok, detail in checks:
            self._link.send("probe_result", id=message["id"], name=name, ok=ok, detail=detail)

    def _on_session(self, message):
        self._end_session()
        self._session = Session(self._live, self._link, message)

    def _on_session_end(self, _message):
        self._end_session()

    def _on_session_pass(self, message):
        if self._session:
            self._session.relay.relay_pass = message["pass"]

    def _on_follow(self, message):
        if self._session:
            self._session.following = message["peer"]

    def _on_pointer(self, message):
        if self._session:
            self._session.pointer = message["ptr"]

    def _on_sound(self, message):
        try:
            if not self._session or self._session.state != "live":
                raise Refusal("not_live")
            answer = {"ok": True, **self._session.sounds.answer(message)}
        except Refusal as refusal:
            answer = {"ok": False, "reason": str(refusal)}
        self._link.send("sound_result", id=message["id"], **answer)
