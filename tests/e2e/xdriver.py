"""Drives real X11 windows as a user would: xdotool for the pointer, the keyboard and window look-ups, and
a WM_DELETE_WINDOW message (what a window manager's close button sends) through libX11 by ctypes. There is
no window manager under xvfb-run, so windows stay where the program puts them and focus is set directly."""

import ctypes
import ctypes.util
import subprocess
import time

CLIENT_MESSAGE = 33


def xdotool(*args, check=True):
    result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, timeout=30)
    if check and result.returncode != 0:
        raise RuntimeError(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
    return result.stdout


def visible_windows(name):
    """Ids of the mapped windows whose title matches the regular expression `name`."""
    out = xdotool("search", "--onlyvisible", "--name", name, check=False)
    return [int(line) for line in out.split()]


def wait_for(predicate, timeout, what, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise TimeoutError(f"timed out after {timeout} s waiting for {what}")


def geometry(window):
    out = xdotool("getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def click(window, x, y, count=1):
    """A left click (or `count` of them, a double click) at (x, y) inside the window, after moving the pointer
    there (so hover effects run)."""
    xdotool("mousemove", "--window", window, x, y)
    time.sleep(0.05)
    xdotool("click", "--repeat", count, "--delay", 80, 1)


def focus(window):
    xdotool("windowfocus", "--sync", window, check=False)


def key(window, *keys):
    focus(window)
    xdotool("key", "--clearmodifiers", *keys)


def type_text(window, text):
    """Types the text. Characters missing from the keyboard map are given keys of their own first: left to
    xdotool, each would be mapped just before its key press, and the program can read the press before it
    has seen the new map, which loses the character."""
    if map_characters(text):
        time.sleep(0.5)
    focus(window)
    xdotool("type", "--delay", 15, text)


def _xlib():
    xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    xlib.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    xlib.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    xlib.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    for name in ("XFlush", "XSync", "XCloseDisplay", "XFree"):
        getattr(xlib, name).argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if name == "XSync" else [])
    display = xlib.XOpenDisplay(None)
    if not display:
        raise RuntimeError("cannot open the X display")
    return xlib, display


def keysym(char):
    code = ord(char)
    return code if 0x20 <= code <= 0xFF else 0x01000000 | code


def map_characters(text):
    """Gives every character of the text that has no key yet a spare key (one without symbols, or one of the
    vendor media keys); returns whether the map changed."""
    xlib, display = _xlib()
    try:
        low, high = ctypes.c_int(), ctypes.c_int()
        xlib.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
        per = ctypes.c_int()
        count = high.value - low.value + 1
        table = xlib.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
        rows = [[table[i * per.value + j] for j in range(per.value)] for i in range(count)]
        xlib.XFree(table)
        present = {sym for row in rows for sym in row}
        missing = sorted({keysym(c) for c in text} - present)
        spare = [low.value + i for i, row in enumerate(rows) if all(s == 0 or s >> 16 == 0x1008 for s in row)]
        if len(missing) > len(spare):
            raise RuntimeError("not enough spare keys for the characters to type")
        for code, sym in zip(reversed(spare), missing):
            symbols = (ctypes.c_ulong * per.value)(*([sym, sym] + [0] * (per.value - 2)))
            xlib.XChangeKeyboardMapping(display, code, per.value, symbols, 1)
        xlib.XSync(display, 0)
        return bool(missing)
    finally:
        xlib.XCloseDisplay(display)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def request_close(window):
    """Sends the window the close request that a window manager's close button sends."""
    xlib, display = _xlib()
    try:
        event = _Event()
        message = event.xclient
        message.type = CLIENT_MESSAGE
        message.window = window
        message.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", False)
        message.format = 32
        message.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", False)
        message.data[1] = 0  # CurrentTime
        xlib.XSendEvent(display, window, False, 0, ctypes.byref(event))
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


def drawn(window, x, y, width, height):
    """Whether the area of the window shows more than one colour (some text on its background)."""
    result = subprocess.run(["import", "-window", str(window), "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                             "-depth", "8", "rgb:-"], capture_output=True, timeout=30)
    pixels = result.stdout
    return result.returncode == 0 and len({pixels[i:i + 3] for i in range(0, len(pixels), 3)}) > 1


def screenshot(path):
    subprocess.run(["import", "-window", "root", str(path)], capture_output=True, timeout=30)
