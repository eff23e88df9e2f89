"""The spreadsheet and script formats: a sweep over served recordings, silent
and closed addresses whose CSV and JSON rows, read back by Python's csv and json
modules, carry field by field what the TSV rows say. QVXCHECK_WINDOWS_CLI adds
the Windows program, which must write the same bytes (line ends aside)."""

import csv
import io
import json
import os
import re
import subprocess
import unittest

import agents
import checks
import snmprec
from checks import CHECK_OK
from recordings import ADDED_NAME, RECORDINGS

COUNT = 16
SWEEP = f"127.0.52.1-{COUNT}"
QUICK = ("--attempts", "1", "--timeout", "1")
FIELDS = ["address", "asked", "code", "result", "enterprise", "name", "serial", "mac", "line",
          "message", "finding", "answer_ms", "community"]
# A printer name as real ones are, with the line's separator, a quote and the
# separator of a German spreadsheet in it.
AWKWARD_NAME = 'Tab:Doppel "Empfang"; 2.OG'


def served():
    """Recordings completed so that most pass, every fourth address silent,
    every seventh without an agent at all (a closed port)."""
    rows = []
    for index in range(COUNT):
        address = f"127.0.52.{index + 1}"
        if index % 7 == 6:
            continue
        if index % 4 == 3:
            rows.append((address, None))
            continue
        recording = RECORDINGS[index % len(RECORDINGS)]
        records = agents.read_recording(recording.stem)
        records = snmprec.with_objects(records, recording.added_objects())
        if index == 0:
            records = records.replace(ADDED_NAME, AWKWARD_NAME)
        rows.append((address, records))
    return rows


def run(program, arguments):
    command = ["wine", program] if program.endswith(".exe") else [program]
    environment = dict(os.environ)
    environment.pop("QVXCHECK_COMMUNITY", None)
    return subprocess.run([*command, *QUICK, *arguments, SWEEP], capture_output=True, timeout=300,
                          env=environment)


def without_answer_times(out):
    """The answer times are the one field that differs from run to run."""
    out = re.sub(rb'"answer_ms":[0-9.]+', b'"answer_ms":T', out)
    return re.sub(rb",[0-9.]*,([0-9]*)\r?\n", rb",T,\1\n", out)


def as_tsv(text):
    """What TSV shows of a decoded JSON string: controls as \\xHH."""
    return re.sub(r"[\x00-\x1f\x7f-\x9f]", lambda m: f"\\x{ord(m.group()):02X}", text)


class Formats(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not agents.recordings_present():
            raise unittest.SkipTest(f"no recordings at {agents.RECORDINGS}")
        cls.agent = agents.SnmpsimFleet(served())
        cls.tsv = run(checks.CLI, ["--format=tsv"])

    @classmethod
    def tearDownClass(cls):
        cls.agent.stop()

    def tsv_rows(self):
        return [line.split("\t") for line in self.tsv.stdout.decode("utf-8").splitlines()]

    def check_against_tsv(self, rows):
        tsv = self.tsv_rows()
        self.assertEqual(len(rows), len(tsv))
        self.assertGreater(sum(row["code"] == "0" for row in rows), 3)
        for row, (address, code, line, asked, message, finding) in zip(rows, tsv):
            with self.subTest(address=address):
                self.assertEqual(row["address"], address)
                self.assertEqual(row["code"], code)
                self.assertEqual(row["asked"], asked)
                self.assertEqual(row["line"], line)
                self.assertEqual(row["message"], message)
                self.assertEqual(row["finding"], finding)
                self.assertEqual(row["result"] == "suitable", code == "0")
                if code == "0":
                    # The line's parts, each a field of its own, however many colons.
                    self.assertEqual(":".join([row["enterprise"], row["name"], row["serial"], row["mac"]]),
                                     line)
                    self.assertRegex(row["mac"], r"^[0-9A-F]{12}$")
                    self.assertGreater(float(row["answer_ms"]), 0)
                    self.assertEqual(row["community"], "1")
                else:
                    self.assertEqual(row["name"], "")
                    self.assertEqual(row["enterprise"], "")

    def test_csv_reads_back_as_the_tsv_rows(self):
        for separator in (",", ";"):
            with self.subTest(separator=separator):
                out = run(checks.CLI, ["--format=csv", "--separator", separator]).stdout
                self.assertTrue(out.startswith(b"\xef\xbb\xbf"), out[:20])
                reader = csv.DictReader(io.StringIO(out.decode("utf-8-sig"), newline=""),
                                        delimiter=separator, strict=True)
                self.assertEqual(reader.fieldnames, FIELDS)
                rows = list(reader)
                self.assertEqual(rows[0]["name"], AWKWARD_NAME)
                self.check_against_tsv(rows)

    def test_json_lines_read_back_as_the_tsv_rows(self):
        out = run(checks.CLI, ["--format=json"]).stdout.decode("utf-8")
        objects = [json.loads(line) for line in out.splitlines()]
        for item in objects:
            self.assertEqual(list(item), FIELDS)
            self.assertIsInstance(item["code"], int)
        self.assertEqual(objects[0]["name"], AWKWARD_NAME)
        rows = [{key: "" if value is None else as_tsv(str(value)) for key, value in item.items()}
                for item in objects]
        self.check_against_tsv(rows)

    def test_only_leaves_out_rows_but_the_summary_counts_all(self):
        tsv = self.tsv_rows()
        suitable = run(checks.CLI, ["--format=tsv", "--only", "suitable"]).stdout.decode().splitlines()
        self.assertEqual([line.split("\t") for line in suitable], [r for r in tsv if r[1] == "0"])
        answering = run(checks.CLI, ["--format=tsv", "--only", "answering"]).stdout.decode().splitlines()
        silent_or_closed = [r for r in tsv if re.search(r": (silent|refused) ", r[5])]
        self.assertEqual(len(answering), len(tsv) - len(silent_or_closed))
        text = run(checks.CLI, ["--only", "suitable"]).stdout.decode()
        self.assertIn(f"\n{COUNT} checked: {len(suitable)} suitable", text)

    def test_tsv_header_names_the_columns(self):
        out = run(checks.CLI, ["--format=tsv", "--header"]).stdout
        self.assertEqual(out, b"address\tcode\tline\tasked\tmessage\tfinding\n" + self.tsv.stdout)

    def test_windows_program_writes_the_same_bytes(self):
        program = checks.windows_program(self)
        for form in ("csv", "json"):
            with self.subTest(form=form):
                native = run(checks.CLI, [f"--format={form}"]).stdout
                windows = run(program, [f"--format={form}"]).stdout
                self.assertEqual(without_answer_times(windows.replace(b"\r\n", b"\n")),
                                 without_answer_times(native))


if __name__ == "__main__":
    unittest.main()
