#!/usr/bin/python3
"""Drives a running program through the accessibility bus, as a screen
reader would, where the compositor gives the tests no pointer: presses a
button, or prints the items of its lists, one a line.
Usage: atspi_client.py CACHE_FOLDER APPLICATION press BUTTON
       atspi_client.py CACHE_FOLDER APPLICATION items
       atspi_client.py CACHE_FOLDER APPLICATION dump (roles and names)"""
import os
import re
import subprocess
import sys

ACCESSIBLE = "org.a11y.atspi.Accessible"


def gdbus(*arguments, address=None):
    bus = ["--address", address] if address else ["--session"]
    return subprocess.run(["gdbus", "call", *bus, *arguments], check=True, capture_output=True,
                          text=True, timeout=10).stdout


def call(address, node, method, *arguments):
    return gdbus("--dest", node[0], "--object-path", node[1], "--method", method, *arguments, address=address)


def children(address, node):
    return re.findall(r"\('([^']*)', objectpath '([^']*)'\)", call(address, node, ACCESSIBLE + ".GetChildren"))


def name(address, node):
    reply = call(address, node, "org.freedesktop.DBus.Properties.Get", ACCESSIBLE, "Name")
    found = re.search(r"<'(.*)'>", reply)
    return found.group(1) if found else ""


def role(address, node):
    return re.search(r"'(.*)'", call(address, node, ACCESSIBLE + ".GetRoleName")).group(1)


def nodes(address, application, wanted):
    """The nodes of the application for which wanted(node) holds, found once
    and kept in the cache: the tree is the same for the whole run."""
    found = []
    for app in children(address, ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")):
        if name(address, app) != application:
            continue
        queue = [app]
        while queue:
            node = queue.pop(0)
            if wanted(node):
                found.append(node)
            else:
                queue.extend(children(address, node))
    return found


def cached(folder, key, find):
    path = os.path.join(folder, re.sub(r"\W", "_", key))
    if os.path.exists(path):
        with open(path) as kept:
            return [tuple(line.split()) for line in kept.read().splitlines()]
    found = find()
    if found:
        with open(path, "w") as kept:
            kept.write("".join(f"{service} {path}\n" for service, path in found))
    return found


def main():
    folder, application, command = sys.argv[1:4]
    address = re.search(r"'(.*)'", gdbus("--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                                         "--method", "org.a11y.Bus.GetAddress")).group(1)
    if command == "press":
        button = sys.argv[4]
        found = cached(folder, "button " + button,
                       lambda: nodes(address, application, lambda node: name(address, node) == button))
        if not found:
            apps = [name(address, app) for app in
                    children(address, ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"))]
            sys.exit(f"no button {button!r} in {application!r} (applications: {apps}); try dump")
        call(address, found[0], "org.a11y.atspi.Action.DoAction", "0")
    elif command == "items":
        lists = cached(folder, "lists", lambda: nodes(address, application, lambda node: role(address, node) == "list"))
        for node in lists:
            for item in children(address, node):
                print(name(address, item))
    elif command == "dump":
        nodes(address, application, lambda node: print(role(address, node), repr(name(address, node))) and False)
    else:
        sys.exit(__doc__)


main()
