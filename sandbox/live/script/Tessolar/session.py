"""Live work: who is in the room, what they select and point at, and the sounds that they offer. Edits stay local."""

from .relay import Relay
from .sounds import Sounds


class Session:
    def __init__(self, live, link, message):
        self._live = live
        self._link = link
        self._me = message["peer"]
        self._role = message["role"]
        self._same_tracks = message["uids"] == live.song.uids()
        self._told_view = None
        self._told_pointers = {}
        self.state = "connecting"
        self.following = None
        self.pointer = None
        self.sounds = Sounds(live, self._me, may_share=self._role != "listener")
        self.relay = Relay(message["relay"], message["room"], message["pass"], message["epoch"]["versionId"])

    def end(self):
        self.sounds.remove_all()
        self.relay.leave()

    def tick(self):
        self.relay.presence = {"state": self._work(), "ptr": self.pointer, "offers": self.sounds.own_offers}
        heard = self.relay.heard or {}
        self.state = "live" if "peers" in heard else "error" if "error" in heard else "connecting"
        peers = [{**peer, "presence": peer["presence"] or {}} for peer in heard.get("peers", [])]
        others = [peer for peer in peers if peer["peer"] != self._me]
        self.sounds.hear(others)
        self._tell_view(peers, heard.get("error"))
        self._pass_on_pointers(others)

    def _work(self):
        track = self._live.selected
        return track and {"view": "arrangement", "spot": {"kind": "track", "track": track.name}}

    def _tell_view(self, peers, error):
        listed = [
            {key: peer[key] for key in ("peer", "name", "role", "color")} | {"state": peer["presence"].get("state")}
            for peer in peers
        ]
        view = {
            "state": self.state,
            "error": error,
            "role": self._role,
            "peers": listed,
            "me": next((peer for peer in listed if peer["peer"] == self._me), None),
            "following": self.following,
            "match": {"same": self._same_tracks},
            "sounds": self.sounds.entries(),
        }
        if view != self._told_view:
            self._told_view = view
            self._link.send("session_state", **view)

    def _pass_on_pointers(self, others):
        pointers = {peer["peer"]: peer["presence"].get("ptr") for peer in others}
        for peer, pointer in pointers.items():
            if pointer != self._told_pointers.get(peer):
                self._link.send("pointer", peer=peer, ptr=pointer)
        self._told_pointers = pointers
