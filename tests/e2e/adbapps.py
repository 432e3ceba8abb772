"""The apps of the device stand-in (adbdevice.py --packages): a phone's package table, which answers the package
manager's commands as a phone does and is changed by those that change an app. Standard library only."""

import json
import threading


class Packages:
    """A phone's apps for user 0, in a JSON file that the changes are written back to (the fake adb's form):
    {"install_existing": true, "packages": [{"name": ..., "state": "enabled"|"disabled"|"removed", "user": ...}]}.
    Answers `pm list packages` (-u -d -e -3 -s -f), `pm enable`, `pm disable-user` and `pm uninstall -k` for user 0,
    `cmd package install-existing` ("Unknown command" when "install_existing" is false) and `cmd package uninstall`,
    as a phone does; any other command is not its own."""

    LISTING = ["pm", "list", "packages"]

    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8") as file:
            self.table = json.load(file)
        self._lock = threading.Lock()

    def answer(self, argv):
        if not argv:
            return None
        with self._lock:
            if argv[:3] == self.LISTING:
                return {"stdout": self._list(argv[3:])}
            change = self._change(argv)
            if change is not None:
                with open(self.path, "w", encoding="utf-8") as file:
                    json.dump(self.table, file, ensure_ascii=False, indent=1)
            return change

    def _list(self, flags):
        lines = []
        for app in self.table["packages"]:
            state, user = app.get("state", "enabled"), app.get("user", False)
            if ((state == "removed" and "-u" not in flags) or ("-d" in flags and state != "disabled")
                    or ("-e" in flags and state != "enabled") or ("-3" in flags and not user)
                    or ("-s" in flags and user)):
                continue
            where = f"/data/app/{app['name']}-1/base.apk=" if user else f"/system/app/{app['name']}.apk="
            lines.append("package:" + (where if "-f" in flags else "") + app["name"] + "\n")
        return "".join(lines)

    def _find(self, name):
        return next((app for app in self.table["packages"] if app["name"] == name), None)

    def _change(self, argv):
        forms = {("pm", "enable", "--user", "0"): self._enable, ("pm", "disable-user", "--user", "0"): self._disable,
                 ("pm", "uninstall", "-k", "--user", "0"): self._remove,
                 ("cmd", "package", "install-existing", "--user", "0"): self._restore,
                 ("cmd", "package", "uninstall"): self._uninstall}
        for form, change in forms.items():
            if tuple(argv[:len(form)]) == form and len(argv) == len(form) + 1:
                app = self._find(argv[-1])
                return change(argv[-1], app, app is not None and app.get("state") != "removed")
        return None

    @staticmethod
    def _enable(name, app, installed, state="enabled", said="enabled"):
        if not installed:
            return {"stderr": f"Exception occurred while executing 'enable':\njava.lang.IllegalArgumentException: "
                              f"Unknown package: {name}\n", "exit": 255}
        app["state"] = state
        return {"stdout": f"Package {name} new state: {said}\n"}

    def _disable(self, name, app, installed):
        return self._enable(name, app, installed, "disabled", "disabled-user")

    @staticmethod
    def _remove(name, app, installed):
        if not installed:
            return {"stdout": "Failure [not installed for 0]\n", "exit": 1}
        app["state"] = "removed"
        return {"stdout": "Success\n"}

    def _restore(self, name, app, installed):
        if not self.table.get("install_existing", True):
            return {"stdout": "Unknown command: install-existing\n", "exit": 255}
        if app is None:
            return {"stdout": f"Package {name} doesn't exist\n", "exit": 1}
        app["state"] = app["state"] if installed else "enabled"
        return {"stdout": f"Package {name} installed for user: 0\n"}

    def _uninstall(self, name, app, installed):
        if app is None or not app.get("user", False):
            return {"stdout": "Failure [DELETE_FAILED_INTERNAL_ERROR]\n", "exit": 1}
        self.table["packages"].remove(app)
        return {"stdout": "Success\n"}
