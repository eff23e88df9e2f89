"""Another community than "public", by option or environment, against an snmpd
that knows only other communities; the community never appears in the output."""

import os
import subprocess
import unittest

import agents
import checks
from checks import CHECK_NO_ANSWER, CHECK_OK, QUESTIONS

ADDRESS = "127.0.45.1"
SECRET = "Dr8ck-intern"
LONGEST = "Buchhaltung-3OG-Raum-12-Drucker1"  # 32 octets, the most a request carries
WINDOWS_ADDRESS = "127.0.45.2"
NOT_ASCII = "Büro-3"


class OtherCommunity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        macs = agents.make_veth_pair()
        cls.expected_line = checks.expected_line(
            agents.NET_SNMP_ENTERPRISE, agents.PRINTER_NAME, agents.PRINTER_SERIAL, macs[2])
        agent = agents.Snmpd(ADDRESS, agents.PRINTER_OBJECTS, communities=(SECRET, LONGEST))
        try:
            # At once: the check with "public" waits out its three attempts meanwhile.
            (cls.by_option, cls.by_equals, cls.by_environment, cls.option_first, cls.longest,
             cls.public) = checks.run_checks([
                    (ADDRESS, ("--community", SECRET), None),
                    (ADDRESS, (f"--community={SECRET}",), None),
                    (ADDRESS, (), {"QVXCHECK_COMMUNITY": SECRET}),
                    (ADDRESS, ("--community", SECRET), {"QVXCHECK_COMMUNITY": "public"}),
                    (ADDRESS, ("--community", LONGEST), None),
                    (ADDRESS, (), None),
                ])
        finally:
            agent.stop()

    def assert_passed_without_showing(self, run, community):
        self.assertEqual(run.code, CHECK_OK, run.stderr)
        self.assertEqual(run.line, self.expected_line)
        self.assertEqual(run.asked(), QUESTIONS)
        # The trace has every reply, and each reply carries the community back.
        self.assertNotIn(community, run.stdout)
        self.assertNotIn(community, run.stderr)

    def test_option(self):
        self.assert_passed_without_showing(self.by_option, SECRET)
        self.assert_passed_without_showing(self.by_equals, SECRET)

    def test_environment(self):
        self.assert_passed_without_showing(self.by_environment, SECRET)

    def test_option_wins_over_environment(self):
        self.assert_passed_without_showing(self.option_first, SECRET)

    def test_community_of_32_octets(self):
        self.assertEqual(len(LONGEST.encode()), 32)
        self.assert_passed_without_showing(self.longest, LONGEST)

    def test_public_gets_no_answer_from_this_agent(self):
        run = self.public
        self.assertEqual(run.code, CHECK_NO_ANSWER)
        self.assertEqual(run.asked(), QUESTIONS[:1])
        self.assertIn("no reply accepted in 3 attempts", run.trace_of(1))


class CommunityUsage(unittest.TestCase):
    """Usage errors: exit status 2, a one-line reason, the community not repeated."""

    def assert_usage_error(self, arguments, environment, reason, community=None):
        result = checks.run_plain([*arguments, "127.0.45.99"], environment)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.stderr.splitlines()[0], f"qvxcheck-cli: {reason}")
        if community:
            self.assertNotIn(community, result.stderr)

    def test_too_long(self):
        cases = [
            (("--community", LONGEST + "X"), None, "community"),
            ((f"--community={LONGEST}X",), None, "community"),
            ((), {"QVXCHECK_COMMUNITY": LONGEST + "X"}, "QVXCHECK_COMMUNITY"),
        ]
        for arguments, environment, named in cases:
            with self.subTest(arguments=arguments, environment=environment):
                self.assert_usage_error(arguments, environment, f"{named} longer than 32 octets",
                                        LONGEST)

    def test_missing_or_empty(self):
        result = checks.run_plain(["127.0.45.99", "--community"])
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.splitlines()[0], "qvxcheck-cli: --community needs a name")
        self.assert_usage_error(("--community", ""), None, "empty community")


class CommunityOnWindows(unittest.TestCase):
    """The Windows program sends a community that is not ASCII as the same
    octets, its UTF-8, whether it comes by option or by the environment."""

    def test_option_and_environment_give_the_same_octets(self):
        program = checks.windows_program(self)
        agents.make_veth_pair()
        agent = agents.Snmpd(WINDOWS_ADDRESS, agents.PRINTER_OBJECTS, communities=(NOT_ASCII,))
        self.addCleanup(agent.stop)
        for arguments, variable in ((("--community", NOT_ASCII), None), ((), NOT_ASCII)):
            env = dict(os.environ)
            env.pop("QVXCHECK_COMMUNITY", None)
            if variable:
                env["QVXCHECK_COMMUNITY"] = variable
            with self.subTest(by="environment" if variable else "option"):
                run = subprocess.run(["wine", program, "--format=tsv", "--attempts", "1", *arguments,
                                      WINDOWS_ADDRESS], env=env, capture_output=True, timeout=120)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
