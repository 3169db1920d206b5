"""The stand-in Live and its script, without the window, against the stand-in relay and a scripted desktop.

Usage: live_test.py SERVICE-PROGRAM
"""

import base64
import json
import os
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request
from pathlib import Path

LIVE = Path(__file__).resolve().parents[2] / "sandbox/live"
sys.dont_write_bytecode = True
sys.path.insert(0, str(LIVE))

from application import Application  # noqa: E402

SERVICE = sys.argv.pop(1)
SET = "Live 12.1.5\n\ntrack Drums\n  clip beat\n\ntrack Lead\n  plugin VST3 Glimmer = bright\n  clip melody\n"


class Computer:
    """A Live with the script installed, and the desktop's end of its link."""

    def __init__(self, test, name, lacks=""):
        self.test = test
        self.home = Path(test.enterContext(tempfile.TemporaryDirectory()))
        self.set = self.home / "Song.als"
        self.set.write_text(SET)
        (self.home / "sandbox-computer.txt").write_text(lacks)
        shutil.copytree(LIVE / "script", self.home / "Documents/Ableton/User Library/Remote Scripts")
        self.device = test.post("/web/sign-in", {"email": f"{name}@example.test"})

        self.listener = test.enterContext(socket.create_server(("127.0.0.1", 0)))
        os.environ["TESSOLAR_SANDBOX_LINK_PORT"] = str(self.listener.getsockname()[1])
        self.live = Application(self.home)
        self.live.open(self.set)
        test.addCleanup(self.live.close)
        test.lives.append(self.live)
        self.accept()

    def accept(self):
        self.test.until(lambda: select.select([self.listener], [], [], 0)[0])
        self.link = self.test.enterContext(self.listener.accept()[0])
        self.pending = b""

    def send(self, kind, **members):
        self.link.sendall(json.dumps({"v": 1, "type": kind, **members}).encode() + b"\n")

    def expect(self, kind, wanted=lambda message: True):
        """The next such message; those before it are skipped."""

        def read():
            if select.select([self.link], [], [], 0)[0]:
                self.pending += self.link.recv(65536)
            while b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                message = json.loads(line)
                self.test.assertNotEqual(message["type"], "error", message)
                if message["type"] == kind and wanted(message):
                    return message

        return self.test.until(read)

    def ask(self, action, **members):
        self.send("sound", id="1", do=action, **members)
        return self.expect("sound_result")

    def join(self, project, version="v1"):
        given = self.test.post(f"/api/collab/projects/{project}/relay-pass", {}, self)
        self.send("session", relay=given["url"], epoch={"versionId": version}, uids=self.live.song.uids(), **given)
        return self.expect("session_state", lambda view: view["state"] != "connecting")


class StandInLive(unittest.TestCase):
    def setUp(self):
        service = self.enterContext(subprocess.Popen([SERVICE], stdout=subprocess.PIPE, text=True))
        self.addCleanup(service.terminate)
        self.origin = service.stdout.readline().strip()
        self.lives = []
        self.ana = Computer(self, "ana")
        self.ben = Computer(self, "ben", lacks="lacks plugin Glimmer\n")
        self.project = self.post("/api/collab/projects", {"name": "Song"}, self.ana)["id"]
        self.post(f"/web/projects/{self.project}/members", {"email": "ben@example.test"}, self.ana)

    def post(self, path, body, computer=None):
        request = urllib.request.Request(self.origin + path, json.dumps(body).encode())
        request.add_header("Content-Type", "application/json")
        if computer:
            sign_in = "{email}:{token}".format(**computer.device).encode()
            request.add_header("Authorization", f"Basic {base64.b64encode(sign_in).decode()}")
        with urllib.request.build_opener(urllib.request.ProxyHandler({})).open(request) as answer:
            return json.loads(answer.read() or "null")

    def until(self, look):
        deadline = time.monotonic() + 60
        while not (found := look()):
            self.assertLess(time.monotonic(), deadline)
            for live in self.lives:
                live.tick()
            time.sleep(0.005)
        return found

    def test_reports_what_live_does_and_connects_again(self):
        ana = self.ana
        self.assertEqual(ana.expect("hello")["set"], {"path": str(ana.set)})
        self.assertIs(ana.expect("transport")["playing"], False)
        ana.send("ping", id="7")
        self.assertEqual(ana.expect("pong")["id"], "7")
        ana.send("probe", id="p", name="all", safe=True)
        self.assertTrue(ana.expect("probe_result", lambda result: result["name"] == "done")["ok"])

        ana.live.add_track("Pad")
        ana.live.save(ana.home / "Other.als")
        ana.expect("set_changed")
        self.assertEqual(ana.expect("saved")["uids"]["tracks"], ["track:Drums", "track:Lead", "track:Pad"])

        ana.link.close()
        ana.accept()
        self.assertEqual(ana.expect("hello")["set"], {"path": str(ana.home / "Other.als")})

    def test_only_a_computer_without_the_plugin_loses_its_data(self):
        for computer in (self.ana, self.ben):
            computer.live.save()
        self.assertEqual(self.ana.set.read_text(), SET)
        self.assertEqual(self.ben.set.read_text(), SET.replace(" = bright", ""))

    def test_a_sound_and_a_pointer_reach_the_other_computer(self):
        ana, ben = self.ana, self.ben
        self.assertEqual(ana.ask("start", track="track:Lead")["reason"], "not_live")
        self.assertEqual(ana.join(self.project)["state"], "live")
        self.assertEqual(ben.join(self.project, "v2")["error"], "other_version")
        self.assertEqual(len(ben.join(self.project)["peers"]), 2)

        ana.send("pointer", ptr={"wx": 0.5, "wy": 0.25})
        self.assertEqual(ben.expect("pointer")["ptr"], {"wx": 0.5, "wy": 0.25})

        self.assertEqual(ana.ask("start", track="track:Drums")["reason"], "no_plugin")
        self.assertEqual(ben.ask("start", track="track:Lead")["reason"], "cannot_freeze")
        started = ana.ask("start", track="track:Lead")
        ana.ask("look", track="track:Lead", select=True)
        ana.live.toggle_freeze()
        self.assertTrue(ana.ask("look", track="track:Lead", select=False)["frozen"])
        audio = str(ana.home / ana.live.song.tracks[started["index"]].values("frozen")[0])
        clips = [{"sha": "ab", "size": 1, "ext": "wav"}]
        self.assertEqual(ana.ask("share", track="track:Lead", clips=clips, sum="old")["reason"], "changed")
        self.assertTrue(ana.ask("share", track="track:Lead", clips=clips, at=started["at"])["ok"])

        offer = ben.expect("session_state", lambda view: view["sounds"][0]["from"])["sounds"][0]
        self.assertEqual((offer["files"], offer["missing"], offer["mine"]), (clips, True, False))
        self.assertEqual(ben.ask("place", track="track:Lead", paths={"ab": "/nowhere"})["reason"], "no_file")
        self.assertTrue(ben.ask("place", track="track:Lead", paths={"ab": audio})["ok"])
        self.assertEqual(ben.live.state()["tracks"][1]["sharedSound"], [audio])

        ana.send("session_end")
        self.assertIsNone(ben.expect("session_state", lambda view: len(view["peers"]) == 1)["sounds"][0]["from"])


unittest.main()
