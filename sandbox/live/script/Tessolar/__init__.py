"""The stand-in Remote Script. It belongs to the sandbox and is never shipped."""

from .script import Script


def create_instance(live):
    return Script(live)
