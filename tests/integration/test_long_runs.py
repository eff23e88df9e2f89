"""Long runs: a slow printer early in the list holds back the output, never the
checks; Ctrl-C writes every result known by then, in order, and the summary;
the progress line on a terminal is drawn a few times a second at most."""

import os
import pathlib
import pty
import re
import select
import signal
import subprocess
import tempfile
import time
import unittest

import agents
import checks
import snmp_wire

MAC = "00C0EE4A5B6C"
NAME = "Flurdrucker 7"
SERIAL = "FD7-0815"
OBJECTS = {
    "1.3.6.1.2.1.2.2.1.6.1": snmp_wire.octet_string(bytes.fromhex(MAC)),
    "1.3.6.1.2.1.25.1.1.0": snmp_wire.element(0x43, (4711).to_bytes(2, "big")),
    "1.3.6.1.2.1.43.5.1.1.16.1": snmp_wire.octet_string(NAME.encode()),
    "1.3.6.1.2.1.43.5.1.1.17.1": snmp_wire.octet_string(SERIAL.encode()),
    "1.3.6.1.4.1.1347.1.0": snmp_wire.integer(1),
}
LINE = checks.expected_line(1347, NAME, SERIAL, MAC)
QUESTIONS_OF_A_PASS = 6

# Printers answer at once; the slow ones never do, and each of their attempts
# waits SLOW_SECONDS: far longer than any test waits for the end.
SLOW = ["127.0.70.1", "127.0.70.5"]
FAST = ["127.0.70.2", "127.0.70.3", "127.0.70.4", "127.0.70.6", "127.0.70.7", "127.0.70.8"]
ADDRESSES = sorted(SLOW + FAST, key=lambda a: int(a.split(".")[-1]))
SLOW_SECONDS = "30"
# The test namespace drops what goes to port 161 of 127.12.0.0/16 (tests/support/loopback-namespace).
SILENT_BLOCK = "127.12.0.0/16"
QUICK = ("--attempts", "1", "--timeout", "0.1", "--jobs", "1024")
UNRESOLVED = "Der DNS-Name des Druckers kann nicht aufgel\u00f6st werden."


def oid_key(dotted):
    return tuple(int(arc) for arc in dotted.split("."))


def answer(request, count):
    pdu_type, request_id, oid = snmp_wire.parse_request(request)
    if pdu_type == 0xA1:
        name = min((k for k in OBJECTS if oid_key(k) > oid_key(oid)), key=oid_key, default=None)
    else:
        name = oid if oid in OBJECTS else None
    if name is None:
        return snmp_wire.message(0xA2, request_id, [(oid, b"\x05\x00")], error_status=2, error_index=1)
    return snmp_wire.message(0xA2, request_id, [(name, OBJECTS[name])])


def start(arguments, stderr=subprocess.PIPE, stdout=subprocess.PIPE):
    environment = dict(os.environ)
    environment.pop("QVXCHECK_COMMUNITY", None)
    return subprocess.Popen([checks.CLI, *arguments], stdout=stdout, stderr=stderr, env=environment)


def wait_until(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"not within {seconds} s: {what}")
        time.sleep(0.05)


class TerminalStderr:
    """A run whose stderr is a pseudo-terminal, read as it comes."""

    def __init__(self, arguments, stdout):
        self.leader, follower = pty.openpty()
        self.started = time.monotonic()
        self.process = start(arguments, stderr=follower, stdout=stdout)
        os.close(follower)
        self.shown = b""

    def read_until(self, pattern, seconds):
        """Reads until `pattern` matches what was shown, or the program closes its end."""
        deadline = time.monotonic() + seconds
        while not (pattern and re.search(pattern, self.shown)):
            ready, _, _ = select.select([self.leader], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                break
            try:
                chunk = os.read(self.leader, 65536)
            except OSError:  # the program closed its end
                break
            if not chunk:
                break
            self.shown += chunk
        return bool(pattern and re.search(pattern, self.shown))

    def close(self):
        os.close(self.leader)


class LongRuns(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.responders = {a: agents.ScriptedResponder(a, answer) for a in FAST}
        cls.responders.update({a: agents.ScriptedResponder(a, lambda request, count: None) for a in SLOW})

    @classmethod
    def tearDownClass(cls):
        for responder in cls.responders.values():
            responder.stop()

    def interrupt_when_the_fast_ones_are_known(self, output_format):
        before = {a: len(r.requests) for a, r in self.responders.items()}
        process = start([f"--format={output_format}", "--attempts", "1", "--timeout", SLOW_SECONDS,
                         *ADDRESSES])
        self.addCleanup(process.kill)  # when a test fails with the slow checks still under way
        asked = {a: QUESTIONS_OF_A_PASS if a in FAST else 1 for a in ADDRESSES}
        wait_until(lambda: all(len(self.responders[a].requests) - before[a] >= asked[a] for a in ADDRESSES),
                   20, "every printer asked")
        time.sleep(0.5)  # the last replies on their way to their checks
        interrupted = time.monotonic()
        process.send_signal(signal.SIGINT)
        stdout, stderr = process.communicate(timeout=20)
        # The writer, waiting for the first result, is woken: no wait for the slow checks.
        self.assertLess(time.monotonic() - interrupted, 3)
        self.assertEqual(process.returncode, 130)
        self.assertEqual(stderr.decode(), f"qvxcheck-cli: interrupted; {len(SLOW)} of {len(ADDRESSES)} "
                                          "addresses left out, not checked to the end\n")
        return stdout.decode("utf-8")

    def test_interrupt_writes_every_known_result_in_order(self):
        tsv = self.interrupt_when_the_fast_ones_are_known("tsv")
        # Every address has its row; the slow ones without a code, "not-checked".
        self.assertEqual(tsv, "".join(f"{a}\t0\t{LINE}\t{a}\t\t\n" if a in FAST else f"{a}\t\t\t\t\tnot-checked\n"
                                      for a in ADDRESSES))

    def test_interrupt_ends_the_text_with_the_summary_of_what_is_known(self):
        text = self.interrupt_when_the_fast_ones_are_known("text")
        blocks = "".join(f"{a}: Der Drucker kann f\u00fcr Quorvex verwendet werden!\n  {LINE}\n" for a in FAST)
        # The groups name the addresses left out.
        self.assertEqual(text, blocks + f"\n{len(FAST)} checked: {len(FAST)} suitable, 0 not suitable\n"
                         f"interrupted: {len(SLOW)} of {len(ADDRESSES)} addresses left out\n"
                         "What to do:\n  6 ready to use: 127.0.70.2-4, 127.0.70.6-8\n"
                         "  2 not checked (interrupted): 127.0.70.1, 127.0.70.5\n")

    def test_results_wait_for_a_slow_first_one_while_every_other_is_checked(self):
        # 65,536 addresses, the most a run takes: the first one slow, the others
        # names that do not resolve, each known at once. All 65,535 are checked
        # while the first holds back the output, and then written on Ctrl-C.
        with tempfile.TemporaryDirectory() as folder:
            names = pathlib.Path(folder, "names.txt")
            names.write_text("drucker.invalid\n" * 65535)
            with tempfile.TemporaryFile() as out:
                run = TerminalStderr(["--format=tsv", "--jobs", "1024", "--attempts", "1", "--timeout",
                                      SLOW_SECONDS, SLOW[0], "--from", str(names)], out)
                try:
                    all_checked = run.read_until(rb"checked 65,535 of 65,536, ", 20)
                    run.process.send_signal(signal.SIGINT)
                    run.read_until(None, 20)
                    status = run.process.wait(timeout=20)
                finally:
                    run.close()
                out.seek(0)
                written = out.read().decode("utf-8")
        self.assertTrue(all_checked, run.shown[-300:])
        self.assertEqual(status, 130)
        self.assertEqual(written, f"{SLOW[0]}\t\t\t\t\tnot-checked\n" +
                         f"drucker.invalid\t-8\t\t\t{UNRESOLVED}\tunresolved (the resolver cannot be reached)\n"
                         * 65535)
        self.assertTrue(run.shown.endswith(b"\rqvxcheck-cli: interrupted; 1 of 65536 addresses left out, "
                                           b"not checked to the end\r\n"), run.shown[-300:])

    def test_progress_is_drawn_a_few_times_a_second_with_an_estimate(self):
        with tempfile.TemporaryFile() as out:
            run = TerminalStderr([*QUICK, "--format=tsv", "127.12.0.0/18"], out)
            try:
                run.read_until(None, 60)
                status = run.process.wait(timeout=60)
            finally:
                run.close()
            elapsed = time.monotonic() - run.started
            out.seek(0)
            self.assertEqual(len(out.read().splitlines()), 16382)
        self.assertEqual(status, 1)
        pieces = run.shown.split(b"\r")
        drawn = [piece for piece in pieces if piece.startswith(b"checked ")]
        # Due every quarter of a second, the first at the start.
        self.assertLessEqual(len(drawn), 5 * elapsed + 2, f"{len(drawn)} lines in {elapsed:.1f} s")
        self.assertGreaterEqual(len(drawn), 1)
        form = re.compile(rb"checked [0-9,]+ of 16,382, 0 suitable, 0:[0-5][0-9] elapsed"
                          rb"(, about [0-9]+ s left)? *")
        for line in drawn:
            self.assertRegex(line, form)
        self.assertTrue(any(b" s left" in line for line in drawn), drawn)
        # A shorter line covers what the one before left; the last is blanked.
        for earlier, later in zip(drawn, drawn[1:]):
            self.assertGreaterEqual(len(later), len(earlier), (earlier, later))
        self.assertEqual(pieces[-2:], [b" " * len(drawn[-1]), b""])

    def test_second_interrupt_ends_at_once(self):
        # No one reads stdout, so the writer waits on the full pipe: the first
        # Ctrl-C cannot end the run, the second does.
        process = start([*QUICK, SILENT_BLOCK], stderr=subprocess.DEVNULL)
        try:
            time.sleep(1.5)
            process.send_signal(signal.SIGINT)
            time.sleep(1)
            self.assertIsNone(process.poll())
            process.send_signal(signal.SIGINT)
            self.assertEqual(process.wait(timeout=3), 130)
        finally:
            process.kill()
            process.wait()
            process.stdout.close()


if __name__ == "__main__":
    unittest.main()
