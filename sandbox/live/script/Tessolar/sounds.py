"""Shared sounds: answering the desktop's requests, and listing what the room offers."""

import hashlib
import os
import time


class Refusal(Exception):
    """Carries the reason that the desktop is given."""


def checksum(track):
    return hashlib.sha256("\n".join(track.music).encode()).hexdigest()[:16]


def require(condition, reason):
    if not condition:
        raise Refusal(reason)


class Sounds:
    def __init__(self, live, me, may_share):
        self._live = live
        self._song = live.song
        self._me = me
        self._may_share = may_share
        self._preparing = False
        self._others_offers = []
        self.own_offers = {}  # by track; replaced whole, since the relay's thread reads it

    def hear(self, others):
        self._others_offers = [peer["presence"].get("offers", {}) for peer in others]

    def entries(self):
        """One for each track that has a plug-in or an offer."""
        return [self._entry(track) for track in self._song.tracks if track.device or self._offer(track)]

    def remove_all(self):
        for track in self._song.tracks:
            track.shared_sound = []

    def answer(self, request):
        action = getattr(self, f"_do_{request.get('do')}", None)
        require(action, "unknown_request")
        return action(request) or {}

    def _offer(self, track):
        """The newest one, or {}."""
        offers = [offers[track.uid] for offers in (self.own_offers, *self._others_offers) if track.uid in offers]
        return max(offers, key=lambda offer: offer["rev"], default={})

    def _entry(self, track):
        offer = self._offer(track)
        return {
            "track": track.uid,
            "name": track.name,
            "device": track.device,
            "own": track.device is not None,
            "missing": track.device in self._song.lacking_plugins,
            "here": bool(track.shared_sound),
            "from": offer.get("from"),
            "mine": offer.get("from") == self._me,
            "rev": offer.get("rev"),
            "files": offer.get("files", []),
        }

    def _track(self, request):
        track = self._song.track(request.get("track"))
        require(track, "no_track")
        return track

    def _do_look(self, request):
        track = self._track(request)
        if request["select"]:
            self._live.select(track.name)
        return {"frozen": track.frozen}

    def _do_start(self, request):
        require(self._may_share, "read_only")
        require(not self._preparing, "busy")
        require(not self._live.playing, "playing")
        track = self._track(request)
        require(track.device, "no_plugin")
        require(track.values("clip"), "no_clips")
        require(track.device not in self._song.lacking_plugins, "cannot_freeze")
        self._preparing = True
        return {
            "name": track.name,
            "frozen": track.frozen,
            "index": self._song.tracks.index(track),
            "device": track.device,
            "sum": checksum(track),
            "at": checksum(track),
        }

    def _do_end(self, _request):
        self._preparing = False

    def _do_share(self, request):
        require(self._may_share, "read_only")
        track = self._track(request)
        require(request.get("at", request.get("sum")) == checksum(track), "changed")
        files = {clip["sha"]: {key: clip[key] for key in ("sha", "size", "ext")} for clip in request["clips"]}
        require(files, "no_clips")
        offer = {"from": self._me, "rev": time.time_ns() // 1000, "files": list(files.values())}
        self.own_offers = {**self.own_offers, track.uid: offer}

    def _do_clear(self, request):
        uid = self._track(request).uid
        self.own_offers = {track: offer for track, offer in self.own_offers.items() if track != uid}

    def _do_place(self, request):
        track = self._track(request)
        paths = [request["paths"].get(file["sha"], "") for file in self._offer(track).get("files", [])]
        require(paths, "no_clip")
        require(all(map(os.path.isfile, paths)), "no_file")
        track.shared_sound = paths

    def _do_remove(self, request):
        self._track(request).shared_sound = []
