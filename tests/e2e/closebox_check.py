#!/usr/bin/env python3
"""End to end: the window manager's close request reaching the real tarvex while one of its message boxes is
open (run this under xvfb-run). The new front-end ends at once, whether the box is a handler's or a worker's;
the classic one leaves the box as it is and asks "終了しますか?" once the box has been dismissed.

    xvfb-run -a -s "-screen 0 1280x800x24" tests/e2e/closebox_check.py --tarvex build/src/tarvex
"""

import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import xdriver  # noqa: E402
from e2esupport import AdbServerCase, run_checks  # noqa: E402
from gui_check import CLASSIC_POSITIONS, CLASSIC_SIZE, NEW_POSITIONS, config  # noqa: E402
from tarvexapp import SETTLE, FrontEnd, TarvexApp, environment, window_names  # noqa: E402

TARVEX = None
NOTHING_THERE = "127.0.0.1:1"  # adb connect fails: nothing listens there


class CloseWhileABoxIsOpen(AdbServerCase):
    def start(self, name, newgui_flag):
        workdir = self.root / name
        workdir.mkdir()
        (workdir / "config.json").write_text(config(newgui_flag), encoding="ascii")
        frontend = (FrontEnd(name, "Tarvex | v2.7", NEW_POSITIONS, [], size=(300, 500)) if newgui_flag
                    else FrontEnd(name, "Tarvex", CLASSIC_POSITIONS, [], size=CLASSIC_SIZE))
        app = TarvexApp(TARVEX, workdir, environment(self.server, self.root), frontend, None, self.root)
        self.addCleanup(app.kill)
        return app, workdir

    def open_box(self, app, clicks, address=None):
        """Clicks the widgets (typing the address into the last-but-one) and waits for the box that follows."""
        for target in clicks:
            x, y = app.frontend.positions[target]
            xdriver.click(app.main, x, y)
            if target.endswith("address") and address:
                xdriver.type_text(app.main, address)
        box = xdriver.wait_for(app.boxes, 30, f"the box after {clicks}")[0]
        time.sleep(SETTLE)  # mapped first, then given its final size
        self.assertCentredOver(box, app.main)
        return box

    def assertCentredOver(self, box, window):
        """The box's centre is the window's centre, give or take the frame Qt assumes for a box when the window
        system reports none (no window manager here): it places the box up to 10 px left and 40 px up."""
        bx, by, bw, bh = xdriver.geometry(box)
        wx, wy, ww, wh = xdriver.geometry(window)
        dx, dy = (bx + bw / 2) - (wx + ww / 2), (by + bh / 2) - (wy + wh / 2)
        self.assertTrue(-11 <= dx <= 1 and -41 <= dy <= 1,
                        f"box at {(bx, by, bw, bh)} is not centred over the window at {(wx, wy, ww, wh)}")

    def ends_at_once(self, app, workdir):
        xdriver.request_close(app.main)
        status = app.process.wait(15)
        self.assertEqual(status, 0, app.finish())
        self.assertEqual(len(list((workdir / "logs").iterdir())), 1)  # the exit ran: save-log is on

    def test_newgui_handlers_box(self):
        app, workdir = self.start("newgui-handler", True)
        self.open_box(app, ["main.connect", "connect.connect"])  # "アドレスを入力してください"
        self.ends_at_once(app, workdir)

    def test_newgui_workers_box(self):
        app, workdir = self.start("newgui-worker", True)
        self.open_box(app, ["main.connect", "connect.address", "connect.connect"], NOTHING_THERE)
        self.ends_at_once(app, workdir)

    def test_classic_keeps_the_close(self):
        app, _ = self.start("classic", False)
        box = self.open_box(app, ["connect"])  # "アドレスを入力してください"
        xdriver.request_close(app.main)
        time.sleep(1.0)
        self.assertIsNone(app.process.poll())
        self.assertEqual(app.boxes(), [box])  # no question while the box is open
        app.dismiss(box)
        question = xdriver.wait_for(app.boxes, 15, "the question 終了しますか?")[0]
        self.assertNotEqual(question, box)
        app.dismiss(question)  # Return: Yes
        self.assertEqual(app.process.wait(15), 0, app.finish())
        self.assertEqual([w for w, name in window_names().items() if name.startswith("Tarvex")], [])


if __name__ == "__main__":
    run_checks(sys.modules[__name__])
