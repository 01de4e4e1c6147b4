// The tests' view of GNOME Shell, on the session bus: what a user sees
// (the windows, which one has the focus, the screen) and what they do
// outside the program (a click in the window list, a launch from the dash).
// It never touches the program's own extension.
'use strict';

const { GdkPixbuf, Gio, GLib, Meta, Shell } = imports.gi;
const Main = imports.ui.main;

const INTERFACE = `<node>
  <interface name="org.lantrove.Tests">
    <method name="Windows"><arg type="s" name="lines" direction="out"/></method>
    <method name="Activate">
      <arg type="s" name="title" direction="in"/>
      <arg type="b" name="done" direction="out"/>
    </method>
    <method name="Place">
      <arg type="s" name="title" direction="in"/>
      <arg type="s" name="rectangle" direction="in"/>
      <arg type="b" name="done" direction="out"/>
    </method>
    <method name="Close">
      <arg type="s" name="title" direction="in"/>
      <arg type="b" name="done" direction="out"/>
    </method>
    <method name="Launch">
      <arg type="s" name="commandline" direction="in"/>
      <arg type="b" name="done" direction="out"/>
    </method>
    <method name="Screenshot">
      <arg type="s" name="path" direction="in"/>
      <arg type="b" name="done" direction="out"/>
    </method>
    <method name="Colours">
      <arg type="s" name="rectangle" direction="in"/>
      <arg type="u" name="count" direction="out"/>
    </method>
    <method name="Pixels">
      <arg type="s" name="rectangle" direction="in"/>
      <arg type="s" name="checksum" direction="out"/>
    </method>
    <method name="Ready"><arg type="b" name="ready" direction="out"/></method>
  </interface>
</node>`;

// The windows a user sees: the programs' own, and their dialogs (message
// boxes among them).
const SHOWN_TYPES = [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG, Meta.WindowType.MODAL_DIALOG];

function normalWindows() {
    const windows = global.display.list_all_windows()
        .filter(w => SHOWN_TYPES.includes(w.get_window_type()));
    return global.display.sort_windows_by_stacking(windows);
}

function windowTitled(title) {
    return normalWindows().find(w => w.get_title() === title);
}

class TestsView {
    enable() {
        // The shell opens on its overview, which would take the clicks.
        if (Main.layoutManager._startingUp)
            this._startupId = Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
        else
            Main.overview.hide();
        this._exported = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
        this._exported.export(Gio.DBus.session, '/org/lantrove/Tests');
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.lantrove.Tests',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        if (this._startupId)
            Main.layoutManager.disconnect(this._startupId);
        Gio.bus_unown_name(this._nameId);
        this._exported.unexport();
        this._exported = null;
    }

    // "PID|x11 or native|focus, attention or nothing|X Y WIDTH HEIGHT|TITLE" of each
    // normal window, bottom to top; the rectangle is the window's frame, its
    // title bar included.
    Windows() {
        const focus = global.display.focus_window;
        return normalWindows().map(w => {
            const r = w.get_frame_rect();
            return [w.get_pid(),
                w.get_client_type() === Meta.WindowClientType.X11 ? 'x11' : 'native',
                w === focus ? 'focus' : w.demands_attention ? 'attention' : '',
                [r.x, r.y, r.width, r.height].join(' '),
                (w.get_title() || '').replace(/\n/g, ' ')].join('|');
        }).join('\n');
    }

    // As a click on the window in the overview or a window list does.
    Activate(title) {
        const win = windowTitled(title);
        if (!win)
            return false;
        Main.activateWindow(win);
        return true;
    }

    // Moves the window's frame to "X Y [WIDTH HEIGHT]" and puts it above
    // the others, as a user dragging it would, without giving it the focus.
    Place(title, rectangle) {
        const win = windowTitled(title);
        if (!win)
            return false;
        const [x, y, width, height] = rectangle.split(' ').map(Number);
        if (win.get_maximized())
            win.unmaximize(Meta.MaximizeFlags.BOTH);
        if (width)
            win.move_resize_frame(true, x, y, width, height);
        else
            win.move_frame(true, x, y);
        win.raise();
        return true;
    }

    // As its title bar's close button does.
    Close(title) {
        const win = windowTitled(title);
        if (!win)
            return false;
        win.delete(global.get_current_time());
        return true;
    }

    // As the dash and the application grid do with a program whose desktop
    // file asks for startup notification: a child of the shell (not left to
    // GLib's double fork), with its environment and a launch context (the
    // startup id).
    Launch(commandline) {
        const entry = new GLib.KeyFile();
        entry.set_string('Desktop Entry', 'Type', 'Application');
        entry.set_string('Desktop Entry', 'Name', 'Launched by the tests');
        entry.set_string('Desktop Entry', 'Exec', commandline);
        entry.set_boolean('Desktop Entry', 'StartupNotify', true);
        const info = Gio.DesktopAppInfo.new_from_keyfile(entry);
        // The time of the click on the dash: now.
        const context = global.create_app_launch_context(global.display.get_current_time_roundtrip(), -1);
        return info.launch_uris_as_manager([], context,
            GLib.SpawnFlags.SEARCH_PATH | GLib.SpawnFlags.DO_NOT_REAP_CHILD, null,
            (_info, pid) => GLib.child_watch_add(GLib.PRIORITY_DEFAULT, pid, () => GLib.spawn_close_pid(pid)));
    }

    // The screen as a PNG file.
    ScreenshotAsync([path], invocation) {
        this._shoot(path, (shooter, stream, done) => shooter.screenshot(false, stream, done),
            (shooter, result) => shooter.screenshot_finish(result), invocation);
    }

    // How many colours "X Y WIDTH HEIGHT" of the screen shows.
    ColoursAsync([rectangle], invocation) {
        this._area(rectangle, invocation, new GLib.Variant('(u)', [0]), image => {
            const pixels = image.get_pixels();
            const channels = image.get_n_channels(), stride = image.get_rowstride();
            const seen = new Set();
            for (let row = 0; row < image.get_height(); row++) {
                for (let column = 0; column < image.get_width(); column++) {
                    const at = row * stride + column * channels;
                    seen.add((pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2]);
                }
            }
            return new GLib.Variant('(u)', [seen.size]);
        });
    }

    // A checksum of the pixels of "X Y WIDTH HEIGHT" of the screen, to
    // compare (the image files differ by their time).
    PixelsAsync([rectangle], invocation) {
        this._area(rectangle, invocation, new GLib.Variant('(s)', ['']), image =>
            new GLib.Variant('(s)', [GLib.compute_checksum_for_bytes(GLib.ChecksumType.SHA256,
                image.read_pixel_bytes())]));
    }

    _area(rectangle, invocation, failed, summary) {
        const path = GLib.build_filenamev([GLib.get_user_runtime_dir(), 'lantrove-tests-area.png']);
        const [x, y, width, height] = rectangle.split(' ').map(Number);
        this._shoot(path, (shooter, stream, done) => shooter.screenshot_area(x, y, width, height, stream, done),
            (shooter, result) => shooter.screenshot_area_finish(result), invocation,
            () => summary(GdkPixbuf.Pixbuf.new_from_file(path)), failed);
    }

    _shoot(path, take, finish, invocation, reply = () => new GLib.Variant('(b)', [true]),
        failed = new GLib.Variant('(b)', [false])) {
        const answer = done => invocation.return_value(done ? reply() : failed);
        try {
            const stream = Gio.File.new_for_path(path).replace(null, false, Gio.FileCreateFlags.NONE, null);
            take(new Shell.Screenshot(), stream, (shooter, result) => {
                try {
                    finish(shooter, result);
                    stream.close(null);
                    answer(true);
                } catch (e) {
                    logError(e, 'screenshot');
                    answer(false);
                }
            });
        } catch (e) {
            logError(e, 'screenshot');
            answer(false);
        }
    }

    // Started, and the overview out of the way.
    Ready() {
        return !Main.layoutManager._startingUp && !Main.overview.visible;
    }
}

function init() {
    return new TestsView();
}
