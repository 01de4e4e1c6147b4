// Tells Lantrove Plus, on the session bus, the normal windows and the order
// the user activated them in, and activates one on request: GNOME Shell
// shows its window list to no program.
'use strict';

const { Gio, GLib, Meta } = imports.gi;
const Main = imports.ui.main;

const BUS_NAME = 'org.lantrove.Windows';
const OBJECT_PATH = '/org/lantrove/Windows';
const INTERFACE = `<node>
  <interface name="org.lantrove.Windows">
    <method name="List"><arg type="s" name="json" direction="out"/></method>
    <method name="Activate">
      <arg type="u" name="id" direction="in"/>
      <arg type="b" name="done" direction="out"/>
    </method>
    <method name="Version"><arg type="u" name="version" direction="out"/></method>
  </interface>
</node>`;

function isListed(win) {
    return win.get_window_type() === Meta.WindowType.NORMAL && !win.is_skip_taskbar();
}

function listedWindows() {
    return global.display.list_all_windows().filter(isListed);
}

// The wall clock in milliseconds, as the program compares it with the
// times of the browsers' files.
function now() {
    return Math.floor(GLib.get_real_time() / 1000);
}

class WindowList {
    enable() {
        // stable sequence -> { order, changed, window, signal ids }
        this._orders = new Map();
        this._counter = 0;
        // What changed before is unknown: the windows there count as changed now.
        this._since = now();
        // The window that Activate() asked for: its focus is not the user's change.
        this._activated = null;
        this._activating = null;
        // Seeded oldest first, so that mutter's own order of use is kept.
        const used = global.display.get_tab_list(Meta.TabList.NORMAL_ALL, null);
        for (const win of used.reverse())
            this._stamp(win, false);
        for (const win of listedWindows())
            this._entry(win);
        this._focusId = global.display.connect('notify::focus-window', () => {
            const win = global.display.focus_window;
            if (win)
                this._stamp(win, win.get_stable_sequence() !== this._activated);
            this._activated = null;
        });
        this._createdId = global.display.connect('window-created', (display, win) => this._entry(win));

        this._exported = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
        this._exported.export(Gio.DBus.session, OBJECT_PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._nameId);
        this._exported.unexport();
        this._exported = null;
        global.display.disconnect(this._focusId);
        global.display.disconnect(this._createdId);
        for (const entry of this._orders.values()) {
            for (const signal of entry.signals)
                entry.window.disconnect(signal);
        }
        this._orders = null;
    }

    // A window's entry, watched from now on: what its browser writes down
    // changes with its title and with the user's input in it.
    _entry(win) {
        const id = win.get_stable_sequence();
        let entry = this._orders.get(id);
        if (!entry) {
            entry = { window: win, order: 0, changed: this._since };
            // The program's own activation of it is not the user's change.
            const changed = () => {
                if (this._activating !== id)
                    entry.changed = now();
            };
            entry.signals = [
                win.connect('unmanaged', () => {
                    for (const signal of entry.signals)
                        win.disconnect(signal);
                    this._orders.delete(id);
                }),
                win.connect('notify::title', changed),
                win.connect('notify::user-time', changed),
            ];
            this._orders.set(id, entry);
        }
        return entry;
    }

    _stamp(win, changed) {
        const entry = this._entry(win);
        entry.order = ++this._counter;
        if (changed)
            entry.changed = now();
    }

    List() {
        return JSON.stringify(listedWindows().map(win => {
            const id = win.get_stable_sequence();
            const xwayland = win.get_client_type() === Meta.WindowClientType.X11;
            const wmClass = win.get_wm_class() || '';
            // An X11 window's description is its X window id, "0x...".
            const x11 = xwayland ? parseInt(win.get_description(), 16) || 0 : 0;
            return {
                id,
                title: win.get_title() || '',
                pid: Math.max(win.get_pid(), 0),
                class: wmClass,
                // On Wayland mutter keeps the toplevel's app id as its class.
                appId: (xwayland ? '' : wmClass) || win.get_gtk_application_id() || '',
                xwayland,
                x11,
                order: this._orders.get(id)?.order ?? 0,
                changed: this._orders.get(id)?.changed ?? this._since,
            };
        }));
    }

    Activate(id) {
        const win = listedWindows().find(w => w.get_stable_sequence() === id);
        if (!win)
            return false;
        this._activated = id;
        this._activating = id;
        try {
            Main.activateWindow(win);
        } finally {
            this._activating = null;
        }
        return true;
    }

    Version() {
        return 1;
    }
}

function init() {
    return new WindowList();
}
