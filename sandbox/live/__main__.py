"""The stand-in Live: `/usr/bin/python3 sandbox/live [SET]`. A second start hands its set to the first and ends."""

import os
import signal
import sys
from pathlib import Path

sys.dont_write_bytecode = True

import control  # noqa: E402
from application import Application  # noqa: E402

# The desktop knows Live by the name that its process was started under.
PROCESS_NAME = "Ableton Live 12 Stand-in.exe"


def run(folder, sets):
    from window import Window  # a second start needs no display

    live = Application(Path.home())
    channel = control.Channel(folder, live)
    window = Window(live)
    signal.signal(signal.SIGTERM, lambda *_: live.quit())
    for path in sets:
        live.open(path)
    window.run(on_tick=channel.serve_waiting)
    live.close()


def main():
    if sys.orig_argv[0] != PROCESS_NAME:
        os.execv(sys.executable, [PROCESS_NAME, *sys.orig_argv[1:]])
    folder = Path(os.environ["XDG_RUNTIME_DIR"])
    sets = [os.path.abspath(path) for path in sys.argv[1:]]
    with control.instance_lock(folder) as first:
        if first:
            run(folder, sets)
        else:
            for path in sets:
                control.ask(folder, {"do": "open", "path": path})


main()
