"""Loading the packages in the User Library's "Remote Scripts" folder."""

import importlib.util
import sys
import traceback


class RemoteScripts:
    """Each package's `create_instance(live)` gives a script: `tick()`, `notify(event)` and `disconnect()`.

    Live would want a restart after an installation; the stand-in picks a new script up by itself.
    """

    def __init__(self, user_library, live):
        self._folder = user_library / "Remote Scripts"
        self._live = live
        self._tried = set()
        self.running = {}

    def load_new(self):
        for marker in self._folder.glob("*/__init__.py"):
            name = marker.parent.name
            if name.isidentifier() and name not in self._tried:  # an installer's staging folder is no package
                self._tried.add(name)
                self._load(name, marker)

    def _load(self, name, marker):
        try:
            spec = importlib.util.spec_from_file_location(name, marker)
            sys.modules[name] = importlib.util.module_from_spec(spec)
            spec.loader.exec_module(sys.modules[name])
            self.running[name] = sys.modules[name].create_instance(self._live)
        except Exception:
            traceback.print_exc()

    def call(self, method, *arguments):
        """A script's failure is logged, and Live goes on."""
        for script in self.running.values():
            try:
                getattr(script, method)(*arguments)
            except Exception:
                traceback.print_exc()
