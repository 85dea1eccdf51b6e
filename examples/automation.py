"""Starts Dravex for a script and drives it over the session bus, as docs/automation.md describes.

    with automation.started(program) as dravex:
        dravex.OpenData("diploid.asc")

The program is started with -Automation and reached by the name that only it owns
(Dravex.Document.p<pid>), so an instance the user has open is never touched. Without a session
bus, or with `private_bus`, it gets a bus of its own for as long as the script needs it. Needs
Debian's python3-dbus.
"""

import contextlib
import os
import subprocess
import time

import dbus

START_TIMEOUT = 60  # seconds; a debug build with the sanitizers starts slowly
FIT_TIMEOUT = 600  # seconds for one call, enough for the slowest fit


@contextlib.contextmanager
def started(program, private_bus=False, environment=None):
    """The automation interface of a Dravex started for the block, and ended after it."""
    environment = dict(os.environ if environment is None else environment)
    # Without a display the program draws off screen, and answers every question it would ask
    # with the preselected answer, so that a script never hangs.
    if not environment.get("DISPLAY") and not environment.get("WAYLAND_DISPLAY"):
        environment["QT_QPA_PLATFORM"] = "offscreen"
    with contextlib.ExitStack() as stack:
        address = environment.get("DBUS_SESSION_BUS_ADDRESS")
        if private_bus or not address:
            address = stack.enter_context(_bus_of_our_own())
            environment["DBUS_SESSION_BUS_ADDRESS"] = address
        bus = dbus.bus.BusConnection(address)
        process = subprocess.Popen([program, "-Automation"], env=environment)
        stack.callback(_end, process)
        name = f"Dravex.Document.p{process.pid}"
        _wait_for(bus, name, process)
        dravex = dbus.Interface(bus.get_object(name, "/Dravex/Document"), "Dravex.Document")
        yield _WithTimeout(dravex)
        # Quit may end the program before it answers.
        dravex.Quit(ignore_reply=True)
        process.wait(timeout=START_TIMEOUT)


class _WithTimeout:
    """Calls on the interface that wait for a fit as long as it may take."""

    def __init__(self, interface):
        self._interface = interface

    def __getattr__(self, method):
        call = getattr(self._interface, method)
        return lambda *arguments: call(*arguments, timeout=FIT_TIMEOUT)


@contextlib.contextmanager
def _bus_of_our_own():
    daemon = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        address = daemon.stdout.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon could not start a session bus")
        yield address
    finally:
        daemon.terminate()
        daemon.wait()


def _wait_for(bus, name, process):
    deadline = time.monotonic() + START_TIMEOUT
    while not bus.name_has_owner(name):
        if process.poll() is not None:
            raise RuntimeError(f"Dravex ended with exit code {process.returncode} at its start")
        if time.monotonic() > deadline:
            raise RuntimeError(f"Dravex did not take the name {name} on the session bus")
        time.sleep(0.1)


def _end(process):
    if process.poll() is None:
        process.terminate()
        process.wait()
