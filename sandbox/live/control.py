"""The control channel: one JSON line to the socket `live.sock`, such as {"do": "save"}, and one line back.

The answer is Live's state afterwards, or {"error": TEXT}. The other members of a request are the action's arguments.
"""

import contextlib
import fcntl
import json
import socket
import time

from application import Refused

ACTIONS = {
    "state",
    "open",
    "save",
    "answer_save",
    "play",
    "select",
    "add_track",
    "remove_track",
    "add_line",
    "remove_line",
    "quit",
}
PATIENCE = 30


@contextlib.contextmanager
def instance_lock(folder):
    """Tells whether this is the computer's only Live."""
    with open(folder / "live.lock", "w") as lock:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            first = True
        except BlockingIOError:
            first = False
        yield first


def ask(folder, request):
    """Waits for a Live that is still starting."""
    deadline = time.monotonic() + PATIENCE
    with socket.socket(socket.AF_UNIX) as connection:
        while connection.connect_ex(str(folder / "live.sock")) != 0:
            if time.monotonic() > deadline:
                raise TimeoutError("Live does not answer.")
            time.sleep(0.1)
        connection.sendall(json.dumps(request).encode() + b"\n")
        answer = json.loads(connection.makefile("rb").readline())
    if "error" in answer:
        raise Refused(answer["error"])
    return answer


class Channel:
    def __init__(self, folder, live):
        self._live = live
        (folder / "live.sock").unlink(missing_ok=True)
        self._listener = socket.create_server(str(folder / "live.sock"), family=socket.AF_UNIX)
        self._listener.setblocking(False)

    def serve_waiting(self):
        with contextlib.suppress(OSError):  # nobody is waiting, or the caller has gone
            connection, _ = self._listener.accept()
            with connection, connection.makefile("rb") as lines:
                connection.settimeout(PATIENCE)
                connection.sendall(json.dumps(self._answer(lines.readline())).encode() + b"\n")

    def _answer(self, line):
        try:
            arguments = json.loads(line)
            action = arguments.pop("do")
            if action not in ACTIONS:
                raise Refused(f"There is no action {action}.")
            getattr(self._live, action)(**arguments)
            return self._live.state()
        except (Refused, OSError, ValueError, KeyError, TypeError) as error:
            return {"error": str(error)}
