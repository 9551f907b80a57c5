"""What the workspace benchmarks need around corvanta-ai: the local cloud on the build's
compiled-in address, on a fresh data folder, with the demo account's recordings replaced by a
seeded number of them; and the session the program keeps in the keyring.

Run inside scripts/with-test-session.sh, whose private keyring the program and these helpers share.
"""
import json
import os
import re
import shutil
import subprocess
import tempfile
import urllib.request

DEMO_EMAIL = "demo@corvanta.test"
DEMO_PASSWORD = "corvanta-demo"
# runner/application_id.h: the keyring service; app/cloud/session_store.h: the item's account.
KEYRING_SERVICE = "com.corvanta.ai"
SESSION_KEY = "supabase_session_json"


def cache_value(build, name):
    """A value of the build's CMake cache (the compiled-in cloud address and key)."""
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if m := re.match(rf"^{name}:\w+=(.*)$", line):
                return m.group(1)
    raise RuntimeError(f"{name} is not in {build}/CMakeCache.txt")


class BenchCloud:
    """The local cloud for one benchmark run; a context manager."""

    def __init__(self, build, recordings=100):
        self.build = build
        self.recordings = recordings
        self.url = cache_value(build, "CORVANTA_CLOUD_URL")
        self.anon_key = cache_value(build, "CORVANTA_CLOUD_ANON_KEY")
        self.port = int(re.search(r":(\d+)", self.url.split("//", 1)[1]).group(1))
        self.data_dir = None
        self.process = None

    def __enter__(self):
        self.data_dir = tempfile.mkdtemp(prefix="corvanta-bench-cloud.")
        self.process = subprocess.Popen(
            [os.path.join(self.build, "bin", "corvanta-localcloud"), "--control", "--port", str(self.port),
             "--data-dir", os.path.join(self.data_dir, "data")],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        if "listening on" not in line:
            self.__exit__()
            raise RuntimeError(f"the local cloud did not start on port {self.port} (is another one running?)")
        self._post("/__control/seed-recordings",
                   {"email": DEMO_EMAIL, "count": self.recordings, "replace": True})
        return self

    def __exit__(self, *_):
        if self.process:
            self.process.terminate()
            self.process.wait(timeout=10)
            self.process.stdout.close()
        if self.data_dir:
            shutil.rmtree(self.data_dir, ignore_errors=True)

    def _post(self, path, body, headers=None):
        request = urllib.request.Request(self.url + path, data=json.dumps(body).encode(), method="POST",
                                         headers={"Content-Type": "application/json", **(headers or {})})
        with urllib.request.urlopen(request, timeout=30) as answer:
            return answer.read()

    def sign_in(self):
        """The demo account's new session, as the auth service answers it (a stored form the
        program reads)."""
        return self._post("/auth/v1/token?grant_type=password", {"email": DEMO_EMAIL, "password": DEMO_PASSWORD},
                          {"apikey": self.anon_key})


def _secret_tool(*arguments, text=None, check=True):
    subprocess.run(["secret-tool", *arguments, "service", KEYRING_SERVICE, "account", SESSION_KEY],
                   input=text, check=check, timeout=10, stdout=subprocess.DEVNULL)


def store_session(session):
    _secret_tool("store", "--label=CORVANTA AI", text=session)


def clear_session():
    """Nothing stored afterwards, whether or not something was."""
    _secret_tool("clear", check=False)
