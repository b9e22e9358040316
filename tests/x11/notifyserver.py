#!/usr/bin/env python3
"""A notification server stand-in on the session bus: each Notify call is one line of
the file named by the first argument (application, summary, body, desktop-entry hint,
urgency hint, joined by tabs), and answered as a server does. Runs until killed."""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib


class Server(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.count = 0

    @dbus.service.method("org.freedesktop.Notifications", in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.count += 1
        urgency = int(hints["urgency"]) if "urgency" in hints else ""
        with open(self.log, "a") as f:
            f.write("\t".join([app, summary, body, str(hints.get("desktop-entry", "")), str(urgency)]) + "\n")
        return self.count

    @dbus.service.method("org.freedesktop.Notifications", out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method("org.freedesktop.Notifications", out_signature="ssss")
    def GetServerInformation(self):
        return ("stand-in", "rondisk tests", "1", "1.2")


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName("org.freedesktop.Notifications", bus)
server = Server(bus, sys.argv[1])
open(sys.argv[1] + ".ready", "w").close()
GLib.MainLoop().run()
