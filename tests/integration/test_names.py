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
import socket
import subprocess
import tempfile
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
