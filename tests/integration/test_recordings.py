"""Every real recording, served by snmpsimd, checked as recorded and completed
with the objects it lacks (so the interface rules meet real interface tables)."""

import re
import unittest

import agents
import checks
import snmprec
from checks import (CHECK_NO_ENTERPRISE_MIB, CHECK_NO_MAC_ADDRESS, CHECK_NO_PRINTER_NAME,
                    CHECK_NO_SERIAL_NUMBER, CHECK_OK, QUESTIONS)
from recordings import ADDED_NAME, ADDED_SERIAL, RECORDINGS


def address(network, index):
    return f"127.0.{network}.{index + 1}"


class RecordingChecks(unittest.TestCase):
    """Serves each recording (or its variant) at its own address and runs every check at once."""

    network = None

    @classmethod
    def records(cls, recording):
        raise NotImplementedError

    @classmethod
    def outcome(cls, recording):
        raise NotImplementedError

    @classmethod
    def setUpClass(cls):
        if not agents.recordings_present():
            raise unittest.SkipTest(f"no recordings at {agents.RECORDINGS}")
        served = [cls.records(r) for r in RECORDINGS]
        setups = [(address(cls.network, i), records) for i, records in enumerate(served)]
        running = agents.start_snmpsims(setups)
        try:
            runs = checks.run_checks([(setup[0], (), None) for setup in setups])
        finally:
            agents.stop_all(running)
        cls.runs = {r.stem: run for r, run in zip(RECORDINGS, runs)}
        cls.rows = {r.stem: snmprec.parse(records) for r, records in zip(RECORDINGS, served)}

    def verify(self, recording):
        run = self.runs[recording.stem]
        code, count = self.outcome(recording)
        self.assertEqual(run.code, code, run.stderr)
        self.assertEqual(run.asked(), QUESTIONS[:count])
        self.assertEqual([q.request_id for q in run.questions], list(range(1, count + 1)))
        self.assertEqual(run.exit_status, 0 if code == CHECK_OK else 1)
        if code == CHECK_OK:
            mac = recording.if1 if count == 6 else recording.if2
            self.assertEqual(run.line, checks.expected_line(
                recording.enterprise, recording.name or ADDED_NAME,
                recording.serial or ADDED_SERIAL, mac))
        else:
            self.assertEqual(run.line, "")
        self.verify_trace(recording, run)

    def verify_trace(self, recording, run):
        """Each question's trace shows the object and value that the recording answers with."""
        for number, question in enumerate(run.questions, 1):
            trace = run.trace_of(number)
            row = snmprec.answer(self.rows[recording.stem], question.kind, question.oid)
            if row is None:
                # The walk ends at the error-status: the binding is not shown.
                self.assertIn("error-status 2 (noSuchName", trace)
                self.assertNotIn("binding:", trace)
            else:
                self.assertIn("error-status 0 (noError)", trace)
                dotted, tag, value = row
                self.assertIn(f"binding: OBJECT IDENTIFIER {dotted} = "
                              f"{snmprec.shown_value(tag, value)}", trace)

    @classmethod
    def add_tests(cls, wanted):
        for recording in RECORDINGS:
            if wanted(recording):
                name = "test_" + recording.stem.replace("-", "_")
                setattr(cls, name, lambda self, r=recording: self.verify(r))


class AsRecorded(RecordingChecks):
    network = 40

    @classmethod
    def records(cls, recording):
        return agents.read_recording(recording.stem)

    @classmethod
    def outcome(cls, recording):
        return recording.as_recorded

    def test_long_first_replies_are_decoded_at_once(self):
        # The first object under enterprises of these HP recordings is a device-ID
        # text of some 280 octets, in a reply of over 256: taken in the first attempt.
        long_ones = [r for r in RECORDINGS if r.first_object == "long"]
        self.assertEqual(len(long_ones), 3)
        for recording in long_ones:
            with self.subTest(recording.stem):
                trace = self.runs[recording.stem].trace_of(1)
                match = re.search(r"reply in attempt 1, (\d+) octets", trace)
                self.assertTrue(match, trace)
                self.assertGreater(int(match.group(1)), 256)
                self.assertIn("the first 256 kept", trace)
                self.assertIn("result decoded: the object named lies below 1.3.6.1.4.1", trace)


class Completed(RecordingChecks):
    """The recording with any missing enterprise object, Host Resources object,
    printer name and serial number added; what it recorded stays as it was."""

    network = 41

    @classmethod
    def records(cls, recording):
        return snmprec.with_objects(agents.read_recording(recording.stem),
                                    recording.added_objects())

    @classmethod
    def outcome(cls, recording):
        return recording.completed


AsRecorded.add_tests(lambda r: True)
Completed.add_tests(lambda r: r.added_objects())


LONG_NAME = "Etagendrucker " * 14  # 196 octets, more than the 127 a name keeps

# (case, recording, lines added or replacing recorded ones, result, questions asked, line)
EDGE_VARIANTS = [
    ("empty_name_told_after_every_get", "kyocera-fs-4020dn",
     ["1.3.6.1.2.1.43.5.1.1.16.1|4|"], CHECK_NO_PRINTER_NAME, 6, None),
    ("empty_serial", "kyocera-fs-4020dn",
     ["1.3.6.1.2.1.43.5.1.1.17.1|4|"], CHECK_NO_SERIAL_NUMBER, 6, None),
    ("enterprise_zero", "kyocera-fs-4020dn",
     ["1.3.6.1.4.1.0.1|2|1"], CHECK_NO_ENTERPRISE_MIB, 6, None),
    ("long_name_cut_at_127_octets", "kyocera-fs-4020dn",
     [f"1.3.6.1.2.1.43.5.1.1.16.1|4|{LONG_NAME}"], CHECK_OK, 6,
     checks.expected_line(1347, LONG_NAME[:127], "XVK9Z09746", "00C0EE491726")),
    ("second_interface_emptied_too", "neg-linux-server-el6",
     [f"1.3.6.1.2.1.43.5.1.1.16.1|4|{ADDED_NAME}", f"1.3.6.1.2.1.43.5.1.1.17.1|4|{ADDED_SERIAL}",
      "1.3.6.1.2.1.2.2.1.6.2|4|"], CHECK_NO_MAC_ADDRESS, 7, None),
    ("short_first_address_asks_the_second", "neg-linux-server-el6",
     [f"1.3.6.1.2.1.43.5.1.1.16.1|4|{ADDED_NAME}", f"1.3.6.1.2.1.43.5.1.1.17.1|4|{ADDED_SERIAL}",
      "1.3.6.1.2.1.2.2.1.6.1|4x|0050568711"], CHECK_OK, 7,
     checks.expected_line(2021, ADDED_NAME, ADDED_SERIAL, "005056872F14")),
]


class EdgeVariants(unittest.TestCase):
    """Result codes that no recording gives as it stands, on recordings changed
    in one or two objects."""

    @classmethod
    def setUpClass(cls):
        if not agents.recordings_present():
            raise unittest.SkipTest(f"no recordings at {agents.RECORDINGS}")
        setups = [(f"127.0.42.{i}", snmprec.with_objects(agents.read_recording(stem), added))
                 for i, (_, stem, added, *_) in enumerate(EDGE_VARIANTS, 1)]
        served = agents.start_snmpsims(setups)
        try:
            runs = checks.run_checks([(setup[0], (), None) for setup in setups])
        finally:
            agents.stop_all(served)
        cls.runs = {case[0]: run for case, run in zip(EDGE_VARIANTS, runs)}

    def test_cases(self):
        for case, _, _, code, count, line in EDGE_VARIANTS:
            with self.subTest(case):
                run = self.runs[case]
                self.assertEqual(run.code, code, run.stderr)
                self.assertEqual(run.asked(), QUESTIONS[:count])
                self.assertEqual(run.line, line or "")
