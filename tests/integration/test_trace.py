"""The --verbose trace for replies that real agents do not give on request: an
SNMPv2c reply, an SNMPv2 exception value, an error-status, a lost first attempt,
a reply community of its own, a name in code page 1252."""

import subprocess
import time
import unittest

import agents
import checks
import snmp_wire
from checks import CHECK_NO_ANSWER, CHECK_OK, QUESTIONS

NAME_1252 = "Drucker f\xfcr Flur 2"
MAC = "00C0EE123456"
OBJECTS = {
    "1.3.6.1.2.1.2.2.1.6.1": snmp_wire.octet_string(bytes.fromhex(MAC)),
    "1.3.6.1.2.1.25.1.1.0": snmp_wire.element(0x43, (4711).to_bytes(2, "big")),
    "1.3.6.1.2.1.43.5.1.1.16.1": snmp_wire.octet_string(NAME_1252.encode("cp1252")),
    "1.3.6.1.2.1.43.5.1.1.17.1": snmp_wire.octet_string(b"SN-4711"),
    "1.3.6.1.4.1.1347.1.0": snmp_wire.integer(1),
}
REPLY_COMMUNITY = "Antwort-Gemeinschaft"


def answer(request, **changes):
    """What an agent holding OBJECTS answers, with the message fields changed as given."""
    pdu_type, request_id, oid = snmp_wire.parse_request(request)
    if pdu_type == 0xA1:
        following = sorted((k for k in OBJECTS if oid_key(k) > oid_key(oid)), key=oid_key)
        name = following[0] if following else None
    else:
        name = oid if oid in OBJECTS else None
    if name:
        fields = dict(bindings=[(name, OBJECTS[name])])
    else:
        fields = dict(bindings=[(oid, b"\x05\x00")], error_status=2, error_index=1)
    fields.update(changes)
    bindings = fields.pop("bindings")
    return snmp_wire.message(0xA2, request_id, bindings, **fields)


def oid_key(dotted):
    return tuple(int(arc) for arc in dotted.split("."))


def request_id_of(request):
    return snmp_wire.parse_request(request)[1]


SCENARIOS = {
    # name: the reply to a request, `count` numbering the datagrams received
    "second_version": lambda request, count: answer(request, version=1),
    "exception_value": lambda request, count: (
        answer(request, bindings=[(QUESTIONS[3][1], b"\x80\x00")])
        if request_id_of(request) == 4 else answer(request)),
    "error_status": lambda request, count: (
        answer(request, error_status=5, error_index=1) if request_id_of(request) == 5
        else answer(request)),
    "first_attempt_lost": lambda request, count: None if count == 1 else answer(request),
    "own_reply_community": lambda request, count: answer(request, community=REPLY_COMMUNITY),
}


class ScriptedReplies(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        addresses = {name: f"127.0.46.{i}" for i, name in enumerate(SCENARIOS, 1)}
        responders = {name: agents.ScriptedResponder(addresses[name], reply)
                      for name, reply in SCENARIOS.items()}
        try:
            runs = checks.run_checks([(addresses[name], (), None) for name in SCENARIOS])
        finally:
            for responder in responders.values():
                responder.stop()
        cls.runs = dict(zip(SCENARIOS, runs))
        cls.requests = {name: responder.requests for name, responder in responders.items()}

    def test_reply_of_another_version_stops_at_the_version(self):
        run = self.runs["second_version"]
        self.assertEqual(run.code, CHECK_NO_ANSWER)
        self.assertEqual(run.asked(), QUESTIONS[:1])
        trace = run.trace_of(1)
        self.assertIn("reply in attempt 1, ", trace)
        self.assertIn("version 1 (SNMPv2c), not SNMPv1 (0)", trace)
        self.assertIn("result bad-version: the version is not an INTEGER 0 (SNMPv1)", trace)

    def test_exception_value_is_named_and_refused(self):
        run = self.runs["exception_value"]
        self.assertEqual(run.code, CHECK_NO_ANSWER)
        self.assertEqual(run.asked(), QUESTIONS[:4])
        trace = run.trace_of(4)
        self.assertIn(f"binding: OBJECT IDENTIFIER {QUESTIONS[3][1]} = noSuchObject", trace)
        self.assertIn("result unaccepted-kind: a value of a kind that is not accepted", trace)

    def test_error_status_is_shown_with_its_name(self):
        run = self.runs["error_status"]
        self.assertEqual(run.code, CHECK_NO_ANSWER)
        self.assertEqual(run.asked(), QUESTIONS[:5])
        trace = run.trace_of(5)
        self.assertIn("error-status 5 (genErr)", trace)
        self.assertIn("result error-status: the error-status is not 0", trace)

    def test_lost_first_attempt(self):
        run = self.runs["first_attempt_lost"]
        self.assertEqual(run.code, CHECK_OK, run.stderr)
        self.assertIn("reply in attempt 2, ", run.trace_of(1))
        self.assertIn("reply in attempt 1, ", run.trace_of(2))
        first, again = self.requests["first_attempt_lost"][:2]
        self.assertEqual(first, again)
        self.assertEqual(request_id_of(first), 1)

    def test_passing_trace_shows_each_reply_and_no_community(self):
        run = self.runs["own_reply_community"]
        self.assertEqual(run.code, CHECK_OK, run.stderr)
        self.assertEqual(run.line, checks.expected_line(1347, NAME_1252, "SN-4711", MAC))
        self.assertEqual(run.asked(), QUESTIONS[:6])
        shown = {
            1: "binding: OBJECT IDENTIFIER 1.3.6.1.4.1.1347.1.0 = INTEGER 1",
            2: "binding: OBJECT IDENTIFIER 1.3.6.1.2.1.25.1.1.0 = TimeTicks 4711",
            3: "binding: OBJECT IDENTIFIER 1.3.6.1.2.1.43.5.1.1.16.1 = OCTET STRING hex",
            4: f'("{NAME_1252}")',
            5: 'binding: OBJECT IDENTIFIER 1.3.6.1.2.1.43.5.1.1.17.1 = OCTET STRING "SN-4711"',
            6: "= OCTET STRING hex 00 C0 EE 12 34 56",
        }
        for number, text in shown.items():
            self.assertIn(text, run.trace_of(number))
        for number in range(1, 7):
            self.assertIn(f"request-id {number}, error-status 0 (noError)", run.trace_of(number))
        self.assertNotIn(REPLY_COMMUNITY, run.stderr)
        self.assertNotIn("public", run.stderr)


class SilentPrinter(unittest.TestCase):
    """The trace streams: a printer that stays silent shows each attempt as it
    starts and as it fails, not fifteen seconds of nothing."""

    def test_first_attempt_is_told_before_its_wait_ends(self):
        silent = agents.Silent(["127.0.46.99"])
        self.addCleanup(silent.stop)
        started = time.monotonic()
        process = subprocess.Popen([checks.CLI, "--verbose", "127.0.46.99"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True, encoding="utf-8")
        try:
            seen = []
            for line in process.stderr:
                seen.append((time.monotonic() - started, line.rstrip("\n")))
                if "no answer within" in line:
                    break
        finally:
            process.kill()
            process.wait()
        texts = [text for _, text in seen]
        self.assertEqual(texts, [
            "127.0.46.99 question 1: GetNext 1.3.6.1.4.1 (request-id 1)",
            "  attempt 1 of 3: asking",
            "  attempt 1 of 3: no answer within 5 s",
        ])
        self.assertLess(seen[1][0], 4.0)
        self.assertGreater(seen[2][0], 4.5)
