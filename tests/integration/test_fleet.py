"""Many printers in one run: a sweep of 64 addresses, recordings served by one
snmpsimd and silent addresses mixed, checked one at a time and many at once.
QVXCHECK_WINDOWS_CLI (qvxcheck-cli.exe, run by Wine) and QVXCHECK_TSAN_CLI (a
ThreadSanitizer build) add the Windows program and the race check."""

import csv
import io
import json
import os
import pty
import re
import select
import signal
import subprocess
import time
import unittest

import agents
import checks
import snmprec
from checks import CHECK_NO_ANSWER, CHECK_OK
from recordings import RECORDINGS

COUNT = 64
SWEEP = f"127.0.50.1-{COUNT}"
# Each address asked twice at most, so that a silent one costs 3 s, not 15.
QUICK = ("--attempts", "2", "--timeout", "1.5")


def fleet():
    """(address, records or None) and the result expected, for every address:
    one in five silent, the others recordings as recorded or completed."""
    served, expected = [], []
    for index in range(COUNT):
        address = f"127.0.50.{index + 1}"
        if index % 5 == 3:
            served.append((address, None))
            expected.append(CHECK_NO_ANSWER)
            continue
        recording = RECORDINGS[(index // 2) % len(RECORDINGS)]
        records = agents.read_recording(recording.stem)
        outcome = recording.as_recorded
        if index % 2 and recording.added_objects():
            records = snmprec.with_objects(records, recording.added_objects())
            outcome = recording.completed
        served.append((address, records))
        expected.append(outcome[0])
    return served, expected


def run(program, arguments, timeout=600):
    command = ["wine", program] if program.endswith(".exe") else [program]
    environment = dict(os.environ, TSAN_OPTIONS="halt_on_error=1 exitcode=66")
    environment.pop("QVXCHECK_COMMUNITY", None)
    return subprocess.run([*command, *arguments], capture_output=True, timeout=timeout,
                          env=environment)


def tsv_results(stdout):
    """{address: (code, line, address asked, failure message, finding)} of a TSV run."""
    rows = {}
    for line in stdout.decode("utf-8").splitlines():
        address, code, identification, asked, message, finding = line.split("\t")
        rows[address] = (int(code), identification, asked, message, finding)
    return rows


class Fleet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not agents.recordings_present():
            raise unittest.SkipTest(f"no recordings at {agents.RECORDINGS}")
        served, cls.expected = fleet()
        cls.agent = agents.SnmpsimFleet(served)
        cls.addresses = [address for address, _ in served]
        cls.silent = {address for address, records in served if records is None}
        cls.one_job = run(checks.CLI, [*QUICK, "--format=tsv", "--jobs", "1", SWEEP])

    @classmethod
    def tearDownClass(cls):
        cls.agent.stop()

    def test_one_job_gives_each_address_its_result_in_order(self):
        self.assertEqual(self.one_job.returncode, 1)
        self.assertEqual(self.one_job.stderr, b"")
        lines = self.one_job.stdout.decode("utf-8").splitlines()
        self.assertEqual([line.split("\t")[0] for line in lines], self.addresses)
        rows = tsv_results(self.one_job.stdout)
        self.assertEqual([rows[a][0] for a in self.addresses], self.expected)
        self.assertEqual([rows[a][2] for a in self.addresses], self.addresses)
        for address, code in zip(self.addresses, self.expected):
            self.assertEqual(bool(rows[address][1]), code == CHECK_OK, address)
            self.assertEqual(bool(rows[address][3]), code != CHECK_OK, address)

    def test_default_jobs_write_what_one_job_writes(self):
        started = time.monotonic()
        many = run(checks.CLI, [*QUICK, "--format=tsv", SWEEP])
        self.assertEqual(many.stdout, self.one_job.stdout)
        self.assertEqual(many.returncode, 1)
        self.assertEqual(many.stderr, b"")
        # Thirteen silent addresses at once cost what one costs: two waits.
        self.assertLess(time.monotonic() - started, 15)

    def test_many_in_flight_write_what_one_job_writes_for_every_kind_of_address(self):
        # Served recordings and silent sockets of the fleet, closed ports where
        # nothing listens, the namespace's silent block (dropped by nftables),
        # addresses without a route, and addresses given twice.
        mixed = [*QUICK, "--format=tsv", "127.0.50.1-20", "127.0.53.1-3", "127.12.0.1-3",
                 "127.15.255.1-2", "127.0.50.2", "127.0.53.1"]
        programs = [str(checks.CLI)]
        if os.environ.get("QVXCHECK_WINDOWS_CLI"):
            programs.append(os.environ["QVXCHECK_WINDOWS_CLI"])
        for program in programs:
            with self.subTest(program=program):
                if program.endswith(".exe"):
                    checks.start_wine(self)
                one = run(program, [*mixed, "--jobs", "1"])
                for jobs in ([], ["--jobs", "4"]):
                    many = run(program, [*mixed, *jobs])
                    self.assertEqual(many.stdout, one.stdout, jobs)
                    self.assertEqual(many.returncode, 1)
                findings = [line.split(b"\t")[5] for line in one.stdout.splitlines()]
                for word in (b"silent", b"refused", b"unreachable"):
                    self.assertTrue(any(word in finding for finding in findings), word)

    def test_many_in_flight_ask_each_community_in_turn_as_one_job_does(self):
        # Served recordings answer the second community only, silent addresses
        # neither: question 1 again with request-ids from 1, the probes after
        # each silent first attempt, the community by its place.
        mixed = [*QUICK, "--community", "nothere", "--community", "public",
                 "127.0.50.1-5", "127.0.53.1", "127.12.0.1"]
        one = run(checks.CLI, [*mixed, "--jobs", "1"])
        many = run(checks.CLI, mixed)
        self.assertEqual(many.stdout, one.stdout)
        self.assertEqual(many.returncode, 1)
        text = one.stdout.decode("utf-8")
        self.assertIn("\n  community 2 of 2\n", text)
        self.assertIn("no answer to SNMPv2c or SNMPv3 either", text)

    def test_text_format_ends_with_the_counts(self):
        text = run(checks.CLI, [*QUICK, SWEEP]).stdout.decode("utf-8")
        suitable = self.expected.count(CHECK_OK)
        no_answer = self.expected.count(CHECK_NO_ANSWER)
        silent = sum(1 for index in range(COUNT) if index % 5 == 3)
        # The silent ones first among the findings, the others after them.
        self.assertIn(f"\n\n{COUNT} checked: {suitable} suitable, {COUNT - suitable} not suitable\n"
                      f"  {no_answer} no answer (-1)\n"
                      f"    silent at question 1 enterprises: {silent}\n", text)

    def on_a_terminal(self, addresses):
        """What a run writes to stderr on a terminal, and its stdout."""
        leader, follower = pty.openpty()
        process = subprocess.Popen([checks.CLI, "--attempts", "1", "--timeout", "1", addresses],
                                   stdout=subprocess.PIPE, stderr=follower)
        os.close(follower)
        shown = b""
        while True:
            ready, _, _ = select.select([leader], [], [], 30)
            if not ready:
                break
            try:
                chunk = os.read(leader, 4096)
            except OSError:  # the program closed its end
                break
            if not chunk:
                break
            shown += chunk
        stdout, _ = process.communicate(timeout=30)
        os.close(leader)
        return shown, stdout

    def test_progress_only_on_a_terminal(self):
        shown, stdout = self.on_a_terminal("127.0.50.1-16")
        self.assertIn(b"\rchecked ", shown)
        self.assertIn(b" of 16, ", shown)
        # Erased before each result and at the end: the terminal is left clean.
        self.assertTrue(shown.endswith(b"\r"), shown[-80:])
        self.assertNotIn(b"\r", stdout)
        # A single address has its result at once: no line to draw.
        shown, stdout = self.on_a_terminal("127.0.50.4")
        self.assertEqual(shown, b"")
        self.assertIn(b"silent (1 attempt of 1 s)", stdout)

    def interrupt_when_only_the_silent_are_left(self, program):
        # Address 4 is silent: its result waits 15 s, and the output with it.
        # The printers after it are known within the first seconds, the other
        # silent addresses are not: Ctrl-C writes every printer's line.
        command = ["wine", program] if program.endswith(".exe") else [program]
        process = subprocess.Popen([*command, "--format=tsv", SWEEP], stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        first = b"".join(process.stdout.readline() for _ in range(3))
        time.sleep(3)
        interrupted = time.monotonic()
        process.send_signal(signal.SIGINT)
        rest, stderr = process.communicate(timeout=10)
        self.assertLess(time.monotonic() - interrupted, 3)
        self.assertEqual(process.returncode, 130)
        # Every address has its row: the ones left out without a code, "not-checked".
        rows = [line if line.split(b"\t")[0].decode() not in self.silent
                else line.split(b"\t")[0] + b"\t\t\t\t\tnot-checked\n"
                for line in self.one_job.stdout.splitlines(keepends=True)]
        self.assertEqual((first + rest).replace(b"\r\n", b"\n"), b"".join(rows))
        self.assertEqual(stderr.replace(b"\r\n", b"\n"),
                         f"qvxcheck-cli: interrupted; {len(self.silent)} of {COUNT} addresses left out, "
                         "not checked to the end\n".encode())

    def test_interrupt_writes_every_result_known(self):
        self.interrupt_when_only_the_silent_are_left(str(checks.CLI))

    def test_interrupted_summary_and_page_say_what_was_left_out(self):
        """Read in a file later, the output itself tells that it is not whole:
        a row for every address, the ones left out "not-checked"."""
        left_out = f"Abgebrochen: {len(self.silent)} von {COUNT} Adressen wurden nicht zu Ende"
        for form, said in (("text", f"\ninterrupted: {len(self.silent)} of {COUNT} addresses left out\n"),
                           ("html", left_out), ("csv", None), ("json", None)):
            with self.subTest(form=form):
                process = subprocess.Popen([str(checks.CLI), f"--format={form}", SWEEP], stdout=subprocess.PIPE,
                                           stderr=subprocess.PIPE)
                # As the TSV case: from the first result on, the others known within 3 s.
                first = [process.stdout.readline()]
                while not first[-1].startswith((b"127.", b"<tr", b'{"address"')):
                    first.append(process.stdout.readline())
                time.sleep(3)
                process.send_signal(signal.SIGINT)
                rest, _ = process.communicate(timeout=10)
                out = (b"".join(first) + rest).decode("utf-8")
                self.assertEqual(process.returncode, 130)
                if said:
                    self.assertIn(said, out)
                if form == "html":
                    self.assertTrue(out.endswith("</html>\n"), out[-40:])
                    self.assertEqual(len(re.findall(r'<tr class="(ok|fail|left-out)">', out)), COUNT)
                    self.assertEqual(out.count('<tr class="left-out">'), len(self.silent))
                    rows = re.findall(r'<tr class="left-out"><td class="address">([0-9.]+)</td>', out)
                    self.assertEqual(set(rows), self.silent)
                if form in ("csv", "json"):
                    items = (list(csv.DictReader(io.StringIO(out.lstrip("\ufeff"), newline="")))
                             if form == "csv" else [json.loads(line) for line in out.splitlines()])
                    self.assertEqual([item["address"] for item in items], self.addresses)
                    for item in items:
                        left = item["address"] in self.silent
                        self.assertEqual(item["result"] == "not-checked", left, item)
                        self.assertEqual(item["code"] in ("", None), left, item)

    def test_thread_sanitizer_finds_no_race(self):
        program = os.environ.get("QVXCHECK_TSAN_CLI")
        if not program:
            self.skipTest("QVXCHECK_TSAN_CLI names no ThreadSanitizer build")
        for jobs in ("1024", "3"):
            with self.subTest(jobs=jobs):
                checked = run(program, [*QUICK, "--format=tsv", "--jobs", jobs, SWEEP])
                self.assertNotIn(b"ThreadSanitizer", checked.stderr)
                self.assertEqual(checked.stdout, self.one_job.stdout)

    def test_windows_program_writes_what_one_job_writes(self):
        program = checks.windows_program(self)
        arguments = [*QUICK, "--format=tsv", "127.0.50.1-16"]
        one = run(program, [*arguments, "--jobs", "1"])
        many = run(program, arguments)
        self.assertEqual(many.returncode, 1)
        self.assertEqual(many.stdout, one.stdout)
        native = b"".join(self.one_job.stdout.splitlines(keepends=True)[:16])
        self.assertEqual(one.stdout.replace(b"\r\n", b"\n"), native)
        # Wine turns SIGINT into the console's Ctrl-C event.
        self.interrupt_when_only_the_silent_are_left(program)


if __name__ == "__main__":
    unittest.main()
