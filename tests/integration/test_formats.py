"""The spreadsheet, script and page formats: a sweep over served recordings,
silent and closed addresses whose CSV and JSON rows, read back by Python's csv
and json modules, carry field by field what the TSV rows say; a few rows' raw
octets; the html page as a browser reads it. QVXCHECK_WINDOWS_CLI adds the
Windows program, which must write the same octets, redirected to a file or a
pipe."""

import csv
import io
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree

import html5lib

import agents
import checks
import snmprec
from checks import CHECK_OK
from recordings import ADDED_NAME, RECORDINGS

COUNT = 16
TEXT_NO_ANSWER = ("Der Drucker antwortet nicht. Entweder die IP-Adresse ist nicht korrekt, der Drucker "
                  "unterst\u00fctzt kein SNMP oder SNMP ist abgeschaltet.")
# What the page is made of; a printer's text never adds to it.
PAGE_TAGS = {"html", "head", "meta", "title", "style", "body", "header", "h1", "h2", "h3", "p", "main", "section",
             "div", "table", "thead", "tbody", "tr", "th", "td", "span", "svg", "rect"}
SWEEP = f"127.0.52.1-{COUNT}"
QUICK = ("--attempts", "1", "--timeout", "1")
FIELDS = ["address", "label", "asked", "code", "result", "enterprise", "maker", "name", "serial", "mac", "line",
          "message", "finding", "advice", "answer_ms", "community", "title"]
# A printer name as real ones are, with the line's separator, a quote and the
# separator of a German spreadsheet in it.
AWKWARD_NAME = 'Tab:Doppel "Empfang"; 2.OG'
NAME_OBJECT = "1.3.6.1.2.1.43.5.1.1.16.1"
SERIAL_OBJECT = "1.3.6.1.2.1.43.5.1.1.17.1"
# Printers whose name and serial number (the octets they send) a spreadsheet
# would run, markup would read, or that escapes must keep apart, by address index.
CRAFTED = {
    1: (b'=HYPERLINK("http://evil.example/","Klick")', b"@SUM(1+1)"),
    2: (b"<script>alert(1)</script> B\xfcro\x1b[2J", b'"><img src=x onerror=alert(1)>'),
    4: (b"A\\x1BB", b"A\x1bB"),
    5: (bytes(range(0x80, 0xA0)) + b" \\ lone", b"-5+3"),
    8: (b"+49 Empfang", b"\tQX-1"),
    9: (b"\rQX", b"Gr\xfc\xdfe \xc4rger"),
}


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
        if index in CRAFTED:
            name, serial = CRAFTED[index]
            records = snmprec.with_objects(records, [f"{NAME_OBJECT}|4x|{name.hex()}",
                                                     f"{SERIAL_OBJECT}|4x|{serial.hex()}"])
        rows.append((address, records))
    return rows


def run(program, arguments, stdout=subprocess.PIPE):
    command = ["wine", program] if program.endswith(".exe") else [program]
    environment = dict(os.environ)
    environment.pop("QVXCHECK_COMMUNITY", None)
    return subprocess.run([*command, *QUICK, *arguments, SWEEP], stdout=stdout, stderr=subprocess.PIPE,
                          timeout=300, env=environment)


def without_answer_times(out):
    """The answer times are the one field that differs from run to run."""
    out = re.sub(rb'"answer_ms":[0-9.]+', b'"answer_ms":T', out)
    return re.sub(rb",[0-9.]*,([0-9]*),(\r?\n)", rb",T,\1,\2", out)


def without_times(out):
    """The same for every format: the answer times, and the page's time of the run."""
    out = re.sub(rb'(<td class="answer_ms">)[0-9,]+', rb"\1T", without_answer_times(out))
    return re.sub(rb"am [0-9.]+ um [0-9:]+ Uhr", b"am T", out)


def as_tsv(text):
    """What TSV shows of a decoded JSON string: a backslash doubled, controls
    as \\xHH."""
    return re.sub(r"[\x00-\x1f\x7f-\x9f\\]",
                  lambda m: "\\\\" if m.group() == "\\" else f"\\x{ord(m.group()):02X}", text)


def octets_of(shown):
    """The printer's octets back from a text, TSV or CSV field, as README says:
    \\\\ is a backslash, \\xHH the octet HH, any other character its code page
    1252 octet."""
    return b"".join(b"\\" if piece == "\\\\" else bytes([int(piece[2:], 16)]) if piece.startswith("\\x")
                    else piece.encode("cp1252") for piece in re.findall(r"\\\\|\\x[0-9A-F]{2}|.", shown, re.S))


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
                    # The maker's number whenever question 1 found an object under enterprises.
                    told = finding.startswith("question ") and not finding.startswith("question 1 ") or \
                        row["result"] == "no-enterprise-mib"
                    self.assertRegex(row["enterprise"], r"^-?[0-9]+$" if told else "^$")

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
                for row in rows:
                    # Taken back as a spreadsheet reads them: the guard's ' and the decimal comma.
                    for field in ("name", "serial"):
                        if re.match(r"'[=+\-@\t\r]", row[field]):
                            row[field] = row[field][1:]
                    # The cells hold the characters themselves; TSV escapes them.
                    for field in row:
                        row[field] = as_tsv(row[field])
                    if separator == ";" and row["answer_ms"]:
                        self.assertRegex(row["answer_ms"], r"^[0-9]+,[0-9]$")
                        row["answer_ms"] = row["answer_ms"].replace(",", ".")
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

    def test_csv_cells_from_a_printer_never_read_as_a_formula(self):
        out = run(checks.CLI, ["--format=csv"]).stdout.decode("utf-8-sig")
        rows = {row["address"]: row for row in csv.DictReader(io.StringIO(out, newline=""), strict=True)}
        json_rows = {item["address"]: item for item in map(json.loads, run(checks.CLI, ["--format=json"]).stdout
                                                           .decode("utf-8").splitlines())}
        cells = [("name", "=HYPERLINK(\"http://evil.example/\",\"Klick\")", True), ("serial", "@SUM(1+1)", True),
                 ("serial", "-5+3", True), ("name", "+49 Empfang", True), ("serial", "\tQX-1", True),
                 ("name", "\rQX", True), ("serial", "Gr\u00fc\u00dfe \u00c4rger", False),
                 ("name", AWKWARD_NAME, False)]
        for field, shown, guarded in cells:
            with self.subTest(cell=shown):
                row = next(r for r in rows.values() if r[field] in (shown, "'" + shown))
                self.assertEqual(row[field], "'" + shown if guarded else shown)
                # JSON is for programs: the text as the printer sent it.
                self.assertEqual(json_rows[row["address"]][field], shown)
        # The line begins with the enterprise number: nothing to guard.
        self.assertTrue(all(row["line"][:1].isdigit() for row in rows.values() if row["code"] == "0"))

    def test_escapes_read_back_as_the_octets_sent(self):
        rows = {line.split("\t")[0]: line.split("\t") for line in self.tsv.stdout.decode("utf-8").splitlines()}
        for index, (name, serial) in CRAFTED.items():
            address = f"127.0.52.{index + 1}"
            with self.subTest(address=address):
                code, line = rows[address][1:3]
                self.assertEqual(code, "0")
                # The line: NUMBER:NAME:SERIAL:MAC.
                enterprise = line.split(":")[0].encode()
                self.assertRegex(octets_of(line), re.escape(b":".join([enterprise, name, serial])) + b":[0-9A-F]{12}$")
        # Six characters and three octets that looked alike before.
        shown = rows["127.0.52.5"][2].split(":")
        self.assertEqual(shown[1:3], ["A\\\\x1BB", "A\\x1BB"])

    def test_raw_rows_with_more_attempts_and_fewer_jobs(self):
        """The octets themselves, with flights reused (4 jobs for 16 addresses)
        and a finding that holds a ';'."""
        arguments = ["--attempts", "2", "--jobs", "4"]
        message = TEXT_NO_ANSWER.encode()
        finding = b"question 1 enterprises: silent (2 attempts of 1 s); no answer to SNMPv2c or SNMPv3 either"
        refused = b"question 1 enterprises: refused (ICMP port unreachable: no SNMP agent listens at this address)"
        # What to do, as the dialog says it: a wait shorter than the default's, no agent.
        short_wait = checks.string_table("TEXT_ADVICE_SHORT_WAIT").encode()
        no_agent = checks.string_table("TEXT_ADVICE_REFUSED").encode()
        for separator in (",", ";"):
            with self.subTest(separator=separator):
                out = run(checks.CLI, ["--format=csv", "--separator", separator, *arguments]).stdout
                lines = out.split(b"\r\n")
                self.assertEqual(lines[-1], b"")
                self.assertNotIn(b"\n", b"".join(lines))
                s = separator.encode()
                self.assertEqual(lines[0], b"\xef\xbb\xbf" + s.join(f.encode() for f in FIELDS))
                # Quoted where the separator stands in them: the message holds a ',', the finding a ';'.
                said = b'"' + message + b'"' if separator == "," else message
                found = b'"' + finding + b'"' if separator == ";" else finding
                advised = lambda text: b'"' + text + b'"' if separator.encode() in text else text
                self.assertEqual(lines[4], s.join([b"127.0.52.4", b"", b"127.0.52.4", b"-1", b"no-answer", b"", b"",
                                                   b"", b"", b"", b"", said, found, advised(short_wait), b"", b"", b""]))
                self.assertEqual(lines[7], s.join([b"127.0.52.7", b"", b"127.0.52.7", b"-1", b"no-answer", b"", b"",
                                                   b"", b"", b"", b"", said, refused, advised(no_agent), b"", b"", b""]))
                # A quote makes the field quoted, with or without the separator in it.
                self.assertIn(s + b'"Tab:Doppel ""Empfang""; 2.OG"' + s, lines[1])
                answer = re.search(rb"([0-9]+)[.,]([0-9])" + s + b"1" + s + b"$", lines[1])
                self.assertIsNotNone(answer, lines[1])
                # A German spreadsheet reads a decimal comma where ';' separates.
                self.assertEqual(answer.group()[len(answer.group(1)):][:1], b"," if separator == ";" else b".")
        out = run(checks.CLI, ["--format=json", *arguments]).stdout.split(b"\n")
        self.assertEqual(out[3], b'{"address":"127.0.52.4","label":null,"asked":"127.0.52.4","code":-1,'
                                 b'"result":"no-answer","enterprise":null,"maker":null,"name":null,"serial":null,"mac":null,'
                                 b'"line":null,"message":"' + message + b'","finding":"' + finding +
                                 b'","advice":"' + short_wait + b'","answer_ms":null,"community":null,"title":null}')
        self.assertRegex(out[0], rb'^\{"address":"127\.0\.52\.1","label":null,"asked":"127\.0\.52\.1","code":0,'
                                 rb'"result":"suitable","enterprise":[0-9]+,.*,"message":null,"finding":null,'
                                 rb'"advice":null,"answer_ms":[0-9]+\.[0-9],"community":1,"title":null\}$')

    def test_only_answering_leaves_out_names_that_do_not_resolve(self):
        out = run(checks.CLI, ["--format=tsv", "--only", "answering", "drucker.invalid"]).stdout.decode()
        self.assertNotIn("drucker.invalid", out)
        self.assertTrue(out.startswith("127.0.52.1\t0\t"), out[:40])

    def test_header_only_in_tsv(self):
        for form in ("text", "json"):
            with self.subTest(form=form):
                plain = run(checks.CLI, [f"--format={form}"]).stdout
                headed = run(checks.CLI, [f"--format={form}", "--header"]).stdout
                self.assertEqual(without_answer_times(headed), without_answer_times(plain))
                self.assertNotIn(b"address\tcode", headed)

    def test_page_in_a_browser_shows_the_json_rows(self):
        browser = shutil.which("chromium")
        if browser is None:
            self.skipTest("no chromium (tests/install-deps tests)")
        extra = ["drucker.invalid"]
        page = run(checks.CLI, ["--format=html", *extra]).stdout
        # No error in the markup itself, but for the control characters of a
        # printer's text, which only a character reference can carry.
        parser = html5lib.HTMLParser()
        parser.parse(page)
        self.assertEqual({error for _, error, _ in parser.errors}, {"illegal-codepoint-for-numeric-entity"})
        objects = [json.loads(line) for line in run(checks.CLI, ["--format=json", *extra]).stdout.splitlines()]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "page.html")
            with open(path, "wb") as file:
                file.write(page)
            dom = subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--dump-dom",
                                  f"file://{path}"], capture_output=True, timeout=120).stdout
        tree = html5lib.parse(dom, namespaceHTMLElements=False)
        # Every element is one the page writes: none came from a printer's text.
        tags = {element.tag.split("}")[-1] for element in tree.iter() if isinstance(element.tag, str)}
        self.assertLessEqual(tags, PAGE_TAGS)
        self.assertFalse([a for e in tree.iter() for a in e.attrib if a.lower().startswith("on")])
        rows = tree.findall(".//section[@id='results']//tbody/tr")
        self.assertEqual(len(rows), len(objects))
        # The browser's DOM holds what the page carries; a CR in it comes back
        # as LF only because the dump is parsed again.
        shown = lambda value: "" if value is None else str(value).replace("\r", "\n")
        for row, item in zip(rows, objects):
            with self.subTest(address=item["address"]):
                cells = {td.get("class"): td for td in row.findall("td")}
                self.assertTrue(all(len(td) == 0 for td in cells.values()))
                for field in ("address", "asked", "name", "serial", "enterprise", "line"):
                    self.assertEqual(cells[field].text or "", shown(item[field]), field)
                self.assertEqual(int(cells["verdict"].get("data-code")), item["code"])
                self.assertEqual(cells["verdict"].text, "\u2713 geeignet" if item["code"] == 0 else "\u2717 nicht geeignet")
                # The finding in a few German words, the dialog's detail line and
                # the English finding under the pointer; the advice likewise.
                finding = cells["finding"].get("title") or ""
                self.assertEqual(finding.split("\n")[-1] if finding else "", shown(item["finding"]))
                self.assertTrue(finding.startswith("Einzelheiten: ") or not finding, finding)
                self.assertEqual(bool(cells["finding"].text), item["finding"] is not None)
                self.assertEqual(cells["todo"].get("title"), item["advice"])
                self.assertEqual(bool(cells["todo"].text), item["code"] != 0)
                # Measured in each run: there when JSON has one, with a decimal comma.
                self.assertRegex(cells["answer_ms"].text or "", r"^[0-9]+,[0-9]$" if item["answer_ms"] else "^$")
        head = " ".join("".join(tree.find(".//header").itertext()).split())
        self.assertRegex(head, r"^Quorvex Druckerpr\u00fcfung 17 Adressen, gepr\u00fcft am [0-9.]+ um [0-9:]+ Uhr "
                               r"\(UTC[+-][0-9]{2}:[0-9]{2}\), "
                               r"jede Frage mit bis zu 1 Versuch und je 1 s Wartezeit, 1 Community\.$")
        summary = "".join(tree.find(".//section[@id='summary']").itertext())
        suitable = sum(item["code"] == 0 for item in objects)
        self.assertIn(f"{len(objects)} Adressen gepr\u00fcft: \u2713 {suitable} geeignet, "
                      f"\u2717 {len(objects) - suitable} nicht geeignet", summary)

    def test_page_with_only_and_communities(self):
        """--only as in the other formats; the communities counted, never shown."""
        page = run(checks.CLI, ["--format=html", "--only", "suitable", "--community", "geheim-7",
                                "--community", "public"]).stdout.decode("utf-8")
        tsv = self.tsv_rows()
        self.assertEqual(page.count('<tr class="ok">'), sum(row[1] == "0" for row in tsv))
        self.assertNotIn('<tr class="fail">', page)
        self.assertIn("2 Communitys.", page)
        self.assertIn("Die Tabelle zeigt nur die geeigneten Drucker", page)
        self.assertNotIn("geheim", page)

    def test_windows_program_writes_the_same_octets_to_a_file_and_a_pipe(self):
        """CR LF ends every line, whether stdout is a file or a pipe; CSV's own
        CR LF is not doubled by the C runtime's text mode."""
        program = checks.windows_program(self)
        for form in ("csv", "tsv", "json", "text", "html"):
            native = without_times(run(checks.CLI, [f"--format={form}"]).stdout)
            expected = native if form == "csv" else native.replace(b"\n", b"\r\n")
            with self.subTest(form=form, to="pipe"):
                self.assertEqual(without_times(run(program, [f"--format={form}"]).stdout), expected)
            with self.subTest(form=form, to="file"), tempfile.TemporaryFile() as file:
                run(program, [f"--format={form}"], stdout=file)
                file.seek(0)
                self.assertEqual(without_times(file.read()), expected)

if __name__ == "__main__":
    unittest.main()
