"""Every real recording, served by snmpsimd, checked as recorded and completed
with the objects it lacks (so the interface rules meet real interface tables)."""

import unittest

import agents
import checks
import snmp_wire
from checks import CHECK_OK, QUESTIONS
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
        specs = [(address(cls.network, i), cls.records(r)) for i, r in enumerate(RECORDINGS)]
        cls.agents = agents.start_snmpsims(specs)
        try:
            runs = checks.run_checks([(spec[0], (), None) for spec in specs])
        finally:
            agents.stop_all(cls.agents)
        cls.runs = {r.stem: run for r, run in zip(RECORDINGS, runs)}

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
            return
        self.assertEqual(run.line, "")
        last = run.trace_of(count)
        if recording.first_object == "oversize":
            self.assertIn("no reply accepted in 3 attempts", last)
        elif count >= 4:
            # A Get that fails on a real agent fails on an object it does not have.
            self.assertIn("error-status 2 (noSuchName", last)
        else:
            self.assertRegex(last, r"lies outside|noSuchName")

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

    def test_oversize_replies_are_what_defeats_the_hp_recordings(self):
        # The first object under enterprises of these HP recordings is a device-ID
        # text of some 280 octets: its reply does not fit the 256 octets received.
        oversize = [r for r in RECORDINGS if r.first_object == "oversize"]
        self.assertTrue(oversize)
        specs = [(address(48, i), agents.read_recording(r.stem)) for i, r in enumerate(oversize)]
        served = agents.start_snmpsims(specs)
        try:
            for spec in specs:
                reply = agents.exchange(spec[0], snmp_wire.request(0xA1, "1.3.6.1.4.1", 1))
                self.assertGreater(len(reply), 256, spec[0])
        finally:
            agents.stop_all(served)


class Completed(RecordingChecks):
    """The recording with any missing enterprise object, Host Resources object,
    printer name and serial number added; what it recorded stays as it was."""

    network = 41

    @classmethod
    def records(cls, recording):
        return agents.with_objects(agents.read_recording(recording.stem),
                                   recording.added_objects())

    @classmethod
    def outcome(cls, recording):
        return recording.completed


AsRecorded.add_tests(lambda r: True)
Completed.add_tests(lambda r: r.added_objects())
