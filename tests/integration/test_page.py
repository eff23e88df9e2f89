"""The page of a site as an installer prints it for the customer: a /24 of
mostly silent addresses with a few printers, closed ports, an SNMPv2c-only
agent and a name that does not resolve. Its groups of what to do hold every
address once, with the advice the JSON rows give them, and the text summary
groups them alike; each bar of the chart carries its own count; printed to A4
by headless Chromium it takes at most PAGE_BOUND pages."""

import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import html5lib

import agents
import checks
import snmprec
from recordings import RECORDINGS

SITE = "127.0.53.0/24"
CLOSED = {20, 21, 22, 40}
V2C_ONLY = 30
AS_RECORDED = 10   # a Brother without the name object: noSuchName at question 4
COMPLETED = {11: 5, 12: 0}  # address: recording, completed so that it passes
# Measured: 6 pages, the groups and summary on the first, 48 rows on each after.
PAGE_BOUND = 7
ARGUMENTS = ["--attempts", "2", "--title", "Praxis Dr. Weber, Hauptstra\u00dfe 5", SITE, "drucker.invalid"]
# The results in the order of the page's chart, as --help lists them.
RESULT_ORDER = [0, -1, -2, -4, -5, -6, -7, -8]


def served():
    rows = []
    for n in range(1, 255):
        address = f"127.0.53.{n}"
        if n in CLOSED or n == V2C_ONLY:
            continue
        if n == AS_RECORDED:
            rows.append((address, agents.read_recording(RECORDINGS[5].stem)))
        elif n in COMPLETED:
            recording = RECORDINGS[COMPLETED[n]]
            rows.append((address, snmprec.with_objects(agents.read_recording(recording.stem),
                                                       recording.added_objects())))
        else:
            rows.append((address, None))
    return rows


def run(form):
    environment = dict(os.environ)
    environment.pop("QVXCHECK_COMMUNITY", None)
    return subprocess.run([checks.CLI, f"--format={form}", *ARGUMENTS], capture_output=True, timeout=120,
                          env=environment).stdout


def expanded(shown, dash):
    """The addresses a group names: "127.0.53.1-9, drucker.invalid"."""
    addresses = []
    for item in shown.split(", "):
        if dash not in item:
            addresses.append(item)
            continue
        first, last = item.split(dash)
        prefix, start = first.rsplit(".", 1)
        end = last.rsplit(".", 1)[-1]
        addresses += [f"{prefix}.{n}" for n in range(int(start), int(end) + 1)]
    return addresses


def chromium(*arguments):
    browser = shutil.which("chromium")
    with tempfile.TemporaryDirectory() as profile:
        flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        return subprocess.run([browser, *flags, *arguments], capture_output=True, timeout=120)


def text_of(element):
    return " ".join("".join(element.itertext()).split())


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not agents.recordings_present():
            raise unittest.SkipTest(f"no recordings at {agents.RECORDINGS}")
        if shutil.which("chromium") is None:
            raise unittest.SkipTest("no chromium (tests/install-deps tests)")
        cls.fleet = agents.SnmpsimFleet(served())
        cls.v2c = agents.snmpd_v2c_only(f"127.0.53.{V2C_ONLY}")
        try:
            cls.rows = [json.loads(line) for line in run("json").splitlines()]
            cls.page = run("html")
            cls.text = run("text").decode("utf-8")
        finally:
            cls.fleet.stop()
            cls.v2c.stop()
        cls.tree = html5lib.parse(cls.page, namespaceHTMLElements=False)

    def page_groups(self):
        """{brief: (count, addresses, advice paragraphs)} of the page's head."""
        groups = {}
        for block in self.tree.findall(".//section[@id='groups']/div"):
            heading = text_of(block.find("h3"))
            brief, count = re.fullmatch(r"[\u2713\u2717] (.+): (\d+)", heading).groups()
            addresses = expanded(text_of(block.find("p[@class='addresses']")), "\u2013")
            advice = {text_of(p) for p in block.findall("p[@class='advice']")}
            groups[brief] = (int(count), addresses, advice)
        return groups

    def test_every_address_stands_in_one_group_with_its_advice(self):
        self.assertEqual(len(self.rows), 255)
        groups = self.page_groups()
        self.assertGreaterEqual(len(groups), 6, list(groups))
        listed = [address for _, addresses, _ in groups.values() for address in addresses]
        self.assertEqual(sorted(listed), sorted(row["address"] for row in self.rows))
        by_address = {row["address"]: row for row in self.rows}
        table = {text_of(tr.find("td[@class='address']")): tr for tr in self.tree.findall(".//section[@id='results']//tbody/tr")}
        for brief, (count, addresses, advice) in groups.items():
            with self.subTest(group=brief):
                self.assertEqual(count, len(addresses))
                members = [by_address[a] for a in addresses]
                if brief == "Bereit f\u00fcr Quorvex":
                    self.assertTrue(all(row["code"] == 0 for row in members))
                else:
                    # The advice stands once for the group, as each of its rows gives it.
                    self.assertEqual(advice, {row["advice"] for row in members})
                    self.assertTrue(all(row["code"] != 0 for row in members))
                    for address in addresses:
                        self.assertEqual(text_of(table[address].find("td[@class='todo']")), brief, address)
        self.assertEqual(groups["Bereit f\u00fcr Quorvex"][1], ["127.0.53.11", "127.0.53.12"])
        self.assertEqual(groups["SNMPv1 einschalten"][1], [f"127.0.53.{V2C_ONLY}"])
        self.assertEqual(groups["Kein SNMP-Dienst unter der Adresse"][1], [f"127.0.53.{n}" for n in sorted(CLOSED)])
        self.assertEqual(groups["Name nicht aufgel\u00f6st"][1], ["drucker.invalid"])
        self.assertEqual(groups["Keine Antwort unter der Adresse"][0], 254 - len(CLOSED) - 4)

    def test_the_text_summary_groups_them_alike(self):
        summary = self.text.split("\nWhat to do:\n")[1]
        lines = [line for line in summary.splitlines() if re.match(r"  \d+ ", line)]
        text_groups = sorted(sorted(expanded(line.split(": ", 1)[1], "-")) for line in lines)
        page_groups = sorted(sorted(addresses) for _, addresses, _ in self.page_groups().values())
        self.assertEqual(text_groups, page_groups)
        self.assertIn("\nPraxis Dr. Weber, Hauptstra\u00dfe 5\n255 checked: 2 suitable, 253 not suitable\n", self.text)

    def test_each_bar_carries_its_own_count(self):
        words = subprocess.run([checks.CLI, "--help"], capture_output=True, text=True).stdout
        kinds = words.split("by their word:\n")[1].split("\n")[0].strip().split(", ")
        expected = []
        for code in RESULT_ORDER:
            rows = [row for row in self.rows if row["code"] == code]
            if not rows:
                continue
            expected.append(("result", len(rows)))
            for kind in kinds:
                for question in range(0, 8):
                    found = [row for row in rows if row["finding"] and re.match(
                        (rf"question {question} \S+: " if question else "") + re.escape(kind) + r"( |$)",
                        row["finding"])]
                    if found:
                        expected.append(("kind", len(found)))
        chart = [(tr.get("class"), int(text_of(tr.find("td[@class='count']"))))
                 for tr in self.tree.findall(".//section[@id='summary']//table[@class='chart']//tr")]
        self.assertEqual(chart, expected)

    def test_printed_on_a_few_a4_pages(self):
        with tempfile.TemporaryDirectory() as folder:
            page = os.path.join(folder, "standort.html")
            pdf = os.path.join(folder, "standort.pdf")
            with open(page, "wb") as file:
                file.write(self.page)
            printed = chromium("--no-pdf-header-footer", f"--print-to-pdf={pdf}", f"file://{page}")
            self.assertTrue(os.path.exists(pdf), printed.stderr[-500:])
            with open(pdf, "rb") as file:
                pages = len(re.findall(rb"/Type\s*/Page[^s]", file.read()))
        self.assertGreaterEqual(pages, 2)
        self.assertLessEqual(pages, PAGE_BOUND)


if __name__ == "__main__":
    unittest.main()
