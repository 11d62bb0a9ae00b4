#!/usr/bin/python3
"""A stand-in for the desktop's clipboard manager, for the window's tests.

It owns CLIPBOARD_MANAGER as a real one does; asked to SAVE_TARGETS, it fetches each
listed form of the clipboard from its owner, says it is done, then owns CLIPBOARD
itself and serves what it saved, so that the text outlives the program that put it
there. It stops after `--seconds` (default 60).
"""
import argparse
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seconds", type=float, default=60)
    args = ap.parse_args()
    d = display.Display()
    win = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    atom = lambda name: d.intern_atom(name)
    manager, save, clipboard, targets = atom("CLIPBOARD_MANAGER"), atom("SAVE_TARGETS"), atom("CLIPBOARD"), atom("TARGETS")
    win.set_selection_owner(manager, X.CurrentTime)
    d.flush()
    print("manager ready", flush=True)
    saved = {}
    end = time.time() + args.seconds

    def reply(e, prop):
        e.requestor.send_event(event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                                     target=e.target, property=prop))
        d.flush()

    def fetch(target):
        prop = atom("SAVED_%d" % target)
        win.convert_selection(clipboard, target, prop, X.CurrentTime)
        d.flush()
        while True:
            e = d.next_event()
            if e.type == X.SelectionNotify and e.target == target:
                if e.property == X.NONE:
                    return None
                got = win.get_full_property(prop, X.AnyPropertyType)
                return (got.property_type, got.format, got.value) if got else None

    while time.time() < end:
        if not d.pending_events():
            time.sleep(0.01)
            continue
        e = d.next_event()
        if e.type != X.SelectionRequest:
            continue
        if e.selection == manager and e.target == save:
            wanted = e.requestor.get_full_property(e.property, Xatom.ATOM)
            for t in (wanted.value if wanted else []):
                got = fetch(t)
                if got:
                    saved[t] = got
            reply(e, e.property)
            win.set_selection_owner(clipboard, X.CurrentTime)
            d.flush()
            print("saved", ",".join(d.get_atom_name(t) for t in saved), flush=True)
        elif e.selection == clipboard and e.target == targets:
            e.requestor.change_property(e.property, Xatom.ATOM, 32, [targets] + list(saved))
            reply(e, e.property)
        elif e.selection == clipboard and e.target in saved:
            kind, fmt, value = saved[e.target]
            e.requestor.change_property(e.property, kind, fmt, value)
            reply(e, e.property)
        else:
            reply(e, X.NONE)


if __name__ == "__main__":
    main()
