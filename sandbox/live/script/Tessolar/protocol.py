"""The link with the desktop: JSON lines over a loopback connection that the script makes."""

import json
import os
import select
import socket
import time

SCRIPT_VERSION = "0.5.1"
RETRY_SECONDS = 0.5


class Link:
    def __init__(self):
        self._port = int(os.environ["TESSOLAR_SANDBOX_LINK_PORT"])
        self._socket = None
        self._pending = b""
        self._next_try = 0

    @property
    def connected(self):
        return self._socket is not None

    def try_to_connect(self):
        if time.monotonic() >= self._next_try:
            self._next_try = time.monotonic() + RETRY_SECONDS
            try:
                self._socket = socket.create_connection(("127.0.0.1", self._port), timeout=5)
                self._socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            except OSError:
                self.close()
        return self.connected

    def close(self):
        if self._socket:
            self._socket.close()
        self._socket, self._pending = None, b""

    def send(self, kind, **members):
        """Without a connection the message is dropped."""
        try:
            if self._socket:
                self._socket.sendall(json.dumps({"v": 1, "type": kind, **members}).encode() + b"\n")
        except OSError:
            self.close()

    def receive(self):
        """The whole lines that have arrived. Never waits."""
        while self._socket and select.select([self._socket], [], [], 0)[0]:
            try:
                arrived = self._socket.recv(65536)
            except OSError:
                arrived = b""
            if not arrived:
                self.close()
            self._pending += arrived
        *lines, self._pending = self._pending.split(b"\n")
        return lines
