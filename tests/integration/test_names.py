"""Host names: resolved on threads of their own, so that a resolver that does
not answer holds back only its names; non-ASCII names echoed as given and
resolved, from the command line and from list files in each encoding, by the
native program and the Windows one under Wine. The resolver's files are bound
over /etc/resolv.conf and /etc/hosts in a mount namespace of the program's own."""

import csv
import io
import json
import os
import pathlib
import select
import socket
import struct
import subprocess
import tempfile
import threading
import time
import unittest

import agents
import checks

PRINTER = "127.0.58.1"
SAMPLE = agents.REPO / "tests" / "data" / "sample-printer.snmprec"
SILENT_RESOLVER = "127.0.58.53"
RESOLVER_SECONDS = 4
QUICK = ("--attempts", "1", "--timeout", "1")

NAME = "empfang-b\u00fcro"
# The addresses the hosts file gives the name as typed, and its IDNA form, which
# Windows' GetAddrInfoW asks for (Wine's too).
AS_TYPED = "127.0.58.2"
AS_IDNA = "127.0.58.3"
HOSTS = f"127.0.0.1 localhost\n{AS_TYPED} {NAME}\n{AS_IDNA} {NAME.encode('idna').decode()}\n"

# A list file as Notepad, an editor and PowerShell write it.
ENCODINGS = {
    "UTF-8": (NAME + "\r\n").encode("utf-8"),
    "UTF-8 with a byte-order mark": (NAME + "  # Empfang\r\n").encode("utf-8-sig"),
    "UTF-16": (NAME + "\r\n").encode("utf-16"),
}


def run_bound(command, bound, timeout=120):
    """Runs the command with each (file, text) of `bound` bound over that file."""
    with tempfile.TemporaryDirectory() as folder:
        mounts = []
        for index, (target, text) in enumerate(bound):
            source = pathlib.Path(folder, f"bound-{index}")
            source.write_text(text, encoding="utf-8")
            mounts.append(f"mount --bind {source} {target}")
        script = " && ".join(mounts + ['exec "$@"'])
        return subprocess.run(["unshare", "-m", "sh", "-c", script, "sh", *command], capture_output=True,
                              timeout=timeout, env=environment())


def environment():
    env = dict(os.environ)
    env.pop("QVXCHECK_COMMUNITY", None)
    return env


class DeadResolver(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.printer = agents.start_snmpsims([(PRINTER, SAMPLE.read_text(encoding="utf-8"))])
        # A name server that reads every question and answers none.
        cls.resolver = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        cls.resolver.bind((SILENT_RESOLVER, 53))

    @classmethod
    def tearDownClass(cls):
        cls.resolver.close()
        agents.stop_all(cls.printer)

    def test_a_silent_resolver_holds_back_only_its_names(self):
        resolv_conf = f"nameserver {SILENT_RESOLVER}\noptions timeout:{RESOLVER_SECONDS} attempts:1\n"
        for order in ([PRINTER, "drucker.example"], ["drucker.example", PRINTER]):
            run = run_bound([checks.CLI, "--format=csv", *QUICK, *order], [("/etc/resolv.conf", resolv_conf)])
            rows = list(csv.DictReader(io.StringIO(run.stdout.decode("utf-8-sig"))))
            self.assertEqual([row["address"] for row in rows], order, run.stderr)
            by_address = {row["address"]: row for row in rows}
            self.assertEqual(by_address["drucker.example"]["finding"], "unresolved (the resolver cannot be reached)")
            self.assertEqual(by_address[PRINTER]["code"], "0")
            # The printer answers within milliseconds; had its check waited for
            # the name, its answers would have lain unread for the resolver's
            # whole wait.
            self.assertLess(float(by_address[PRINTER]["answer_ms"]), RESOLVER_SECONDS * 1000 / 2, order)


class SlowNameServer:
    """A name server that answers each A question for a name of `names`
    (name: (address, seconds)) after its seconds with its address, and any
    other at once with "no such name"."""

    def __init__(self, address, names):
        self.names = names
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.socket.bind((address, 53))
        self.socket.settimeout(0.2)
        self.running = True
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        while self.running:
            try:
                query, sender = self.socket.recvfrom(512)
            except socket.timeout:
                continue
            threading.Thread(target=self._answer, args=(query, sender), daemon=True).start()

    def _answer(self, query, sender):
        end = 12
        labels = []
        while end < len(query) and query[end]:
            labels.append(query[end + 1:end + 1 + query[end]].decode("ascii", "replace"))
            end += 1 + query[end]
        question = query[12:end + 5]
        address, delay = self.names.get(".".join(labels).lower(), (None, 0))
        time.sleep(delay)
        if address is None:
            header = query[:2] + b"\x81\x83" + struct.pack(">HHHH", 1, 0, 0, 0)
            answer = b""
        else:
            header = query[:2] + b"\x81\x80" + struct.pack(">HHHH", 1, 1, 0, 0)
            answer = b"\xc0\x0c" + struct.pack(">HHIH", 1, 1, 60, 4) + socket.inet_aton(address)
        try:
            self.socket.sendto(header + question + answer, sender)
        except OSError:
            pass

    def stop(self):
        self.running = False
        self.thread.join()
        self.socket.close()


class Arrivals:
    """Silent agents at port 161 of each address that note when each datagram
    came, in the order it came."""

    def __init__(self, addresses):
        self.sockets = {}
        for address in addresses:
            quiet = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            quiet.bind((address, 161))
            self.sockets[quiet] = address
        self.seen = []
        self.running = True
        self.thread = threading.Thread(target=self._listen, daemon=True)
        self.thread.start()

    def _listen(self):
        while self.running:
            ready, _, _ = select.select(list(self.sockets), [], [], 0.1)
            for quiet in ready:
                quiet.recvfrom(65535)
                self.seen.append((time.monotonic(), self.sockets[quiet]))

    def first(self, address):
        return next((when for when, where in self.seen if where == address), None)

    def order_of_first(self):
        order = []
        for _, address in self.seen:
            if address not in order:
                order.append(address)
        return order

    def stop(self):
        self.running = False
        self.thread.join()
        for quiet in self.sockets:
            quiet.close()


class LateNames(unittest.TestCase):
    """A name that resolves late starts its check then, whatever stands before it;
    one that resolves before its turn waits for the addresses listed before it."""

    RESOLVER = "127.0.58.54"
    RESOLV_CONF = f"nameserver {RESOLVER}\noptions timeout:5 attempts:1\n"
    SILENT = "127.0.58.9"
    NAMED = "127.0.58.10"

    def test_a_late_name_is_asked_as_soon_as_it_resolves(self):
        resolver = SlowNameServer(self.RESOLVER, {"drucker.test": (self.NAMED, 1.0)})
        arrivals = Arrivals([self.SILENT, self.NAMED])
        try:
            for order in ([self.SILENT, "drucker.test"], ["drucker.test", self.SILENT]):
                arrivals.seen.clear()
                started = time.monotonic()
                # The silent printer's wait outlasts the name server's second.
                run = run_bound([checks.CLI, "--format=tsv", "--attempts", "1", "--timeout", "2", *order],
                                [("/etc/resolv.conf", self.RESOLV_CONF)])
                rows = [line.split("\t") for line in run.stdout.decode("utf-8").splitlines()]
                self.assertEqual([(row[0], row[3], row[5]) for row in rows],
                                 [(address, self.NAMED if address == "drucker.test" else address,
                                   "question 1 enterprises: silent (1 attempt of 2 s)") for address in order],
                                 run.stderr)
                first = arrivals.first(self.NAMED)
                self.assertIsNotNone(first, order)
                self.assertLess(first - started, 1.2, order)
        finally:
            arrivals.stop()
            resolver.stop()

    def test_a_resolved_name_waits_for_the_addresses_before_it(self):
        addresses = [f"127.0.58.{20 + i}" for i in range(8)]
        listed = addresses[:4] + ["drucker-a.test"] + addresses[4:6] + ["drucker-b.test"] + addresses[6:]
        # Ten first questions a second: both names resolve before their turn,
        # the second one first.
        names = {"drucker-a.test": ("127.0.58.30", 0.2), "drucker-b.test": ("127.0.58.31", 0)}
        resolver = SlowNameServer(self.RESOLVER, names)
        arrivals = Arrivals(addresses + ["127.0.58.30", "127.0.58.31"])
        try:
            run = run_bound([checks.CLI, "--format=tsv", "--attempts", "1", "--timeout", "0.5", "--rate", "10",
                             *listed], [("/etc/resolv.conf", self.RESOLV_CONF)])
            self.assertEqual(run.returncode, 1, run.stderr)
            self.assertEqual(arrivals.order_of_first(),
                             [names[address][0] if address in names else address for address in listed])
        finally:
            arrivals.stop()
            resolver.stop()


class NonAsciiNames(unittest.TestCase):
    def arguments(self, folder):
        arguments = [NAME]
        for encoding, octets in ENCODINGS.items():
            path = pathlib.Path(folder, f"{encoding}.txt")
            path.write_bytes(octets)
            arguments += ["--from", str(path)]
        return arguments

    def check_every_format(self, program, asked):
        command = ["wine", program] if program.endswith(".exe") else [program]
        with tempfile.TemporaryDirectory() as folder:
            arguments = [*QUICK, *self.arguments(folder)]
            count = 1 + len(ENCODINGS)
            results = {}
            for form in ("tsv", "csv", "json", "text"):
                run = run_bound([*command, f"--format={form}", *arguments], [("/etc/hosts", HOSTS)])
                self.assertEqual(run.returncode, 1, run.stderr)
                results[form] = run.stdout.decode("utf-8")
        tsv = [line.split("\t") for line in results["tsv"].splitlines()]
        self.assertEqual([(row[0], row[3]) for row in tsv], [(NAME, asked)] * count, results["tsv"])
        rows = list(csv.DictReader(io.StringIO(results["csv"].lstrip("\ufeff"))))
        self.assertEqual([(row["address"], row["asked"]) for row in rows], [(NAME, asked)] * count)
        objects = [json.loads(line) for line in results["json"].splitlines()]
        self.assertEqual([(o["address"], o["asked"]) for o in objects], [(NAME, asked)] * count)
        heads = [line for line in results["text"].splitlines() if line.startswith(NAME)]
        self.assertEqual(len(heads), count, results["text"])
        # The list file's comment is the name's label, after the address asked.
        labels = ['' if "  # Empfang" not in octets.decode("utf-8-sig", "replace") else ' "Empfang"'
                  for octets in ENCODINGS.values()]
        for head, label in zip(heads, [""] + labels):
            self.assertTrue(head.startswith(f"{NAME} ({asked}){label}: "), head)

    def test_native_program_echoes_and_resolves_them_as_typed(self):
        self.check_every_format(checks.CLI, AS_TYPED)

    def test_windows_program_echoes_them_and_resolves_their_idna_form(self):
        self.check_every_format(checks.windows_program(self), AS_IDNA)


if __name__ == "__main__":
    unittest.main()
