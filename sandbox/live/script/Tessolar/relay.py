"""The script's place in the stand-in relay's room. A thread keeps telling our presence and hearing everyone's."""

import contextlib
import http.client
import json
import os
import ssl
import threading
from urllib.parse import urlsplit

PAUSE_SECONDS = 0.08
FAILURES = (OSError, ValueError, http.client.HTTPException)


class Relay:
    """Live's thread replaces `presence` and `relay_pass` and reads `heard`; none is ever changed in place."""

    def __init__(self, url, room, relay_pass, version_id):
        address = urlsplit(url)
        if address.scheme == "https":
            trust = ssl.create_default_context(cafile=os.environ.get("TESSOLAR_SANDBOX_AUTHORITY"))
            self._connection = http.client.HTTPSConnection(address.netloc, timeout=3, context=trust)
        else:
            self._connection = http.client.HTTPConnection(address.netloc, timeout=3)
        self._room = f"{address.path.rstrip('/')}/rooms/{room}"
        self._version_id = version_id
        self.relay_pass = relay_pass
        self.presence = {}
        self.heard = None  # the relay's latest answer, with "peers" or "error"; None while it cannot be reached
        self._leaving = threading.Event()
        self._thread = threading.Thread(target=self._stay, daemon=True)
        self._thread.start()

    def leave(self):
        """Waits, so that the leaving cannot overtake a new joining."""
        self._leaving.set()
        self._thread.join()

    def _stay(self):
        while not self._leaving.wait(PAUSE_SECONDS):
            try:
                self.heard = json.loads(self._post("sync", {"versionId": self._version_id, "presence": self.presence}))
            except FAILURES:
                self.heard = None
                self._connection.close()
        with contextlib.suppress(*FAILURES):
            self._post("leave", {})
        self._connection.close()

    def _post(self, action, body):
        headers = {"Authorization": f"Bearer {self.relay_pass}", "Content-Type": "application/json"}
        self._connection.request("POST", f"{self._room}/{action}", json.dumps(body), headers)
        return self._connection.getresponse().read()
