"""Writes the fuzz seed corpora from captured GetResponse datagrams and from
hand-made replies and elements. Called by make-seeds; run with /usr/bin/python3.

usage: seed_corpora.py OUTDIR [REPLY.hex ...] [--probe-answers ANSWER.hex ...]
Each REPLY.hex holds one datagram as hexadecimal digits, as does each ANSWER.hex
(an answer to the SNMPv2c probe with request-id 1 or to the SNMPv3 discovery
with msgID 1). Every corpus directory under OUTDIR is emptied and written anew.
"""
import hashlib
import os
import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
from snmp_wire import element as tlv, integer, oid  # noqa: E402  (needs the path above)

# -- BER, just enough to take replies apart --------------------------------

def read_length(b, i):
    first = b[i]
    if first < 0x80:
        return first, i + 1
    k = first & 0x7F
    return int.from_bytes(b[i + 1:i + 1 + k], "big"), i + 1 + k


def element(b, i):
    """(tag, first content octet, end) of the element at i."""
    length, contents = read_length(b, i + 1)
    return b[i], contents, contents + length


def reply(bindings, request_id=1, error_status=0, error_index=0, version=0,
          community=b"public", pdu_tag=0xA2):
    pdu = integer(request_id) + integer(error_status) + integer(error_index) + tlv(0x30, bindings)
    return tlv(0x30, integer(version) + tlv(0x04, community) + tlv(pdu_tag, pdu))


def binding(*elements):
    return tlv(0x30, b"".join(elements))


def with_request_id_1(datagram):
    """The same reply carrying request-id 1, lengths put right."""
    _, message, message_end = element(datagram, 0)
    _, _, version_end = element(datagram, message)
    _, _, community_end = element(datagram, version_end)
    pdu_tag, pdu, pdu_end = element(datagram, community_end)
    _, _, id_end = element(datagram, pdu)
    new_pdu = tlv(pdu_tag, integer(1) + datagram[id_end:pdu_end])
    return tlv(0x30, datagram[message:community_end] + new_pdu) + datagram[message_end:]


def walk(b, start, end, found):
    """Every element between start and end, constructed ones entered."""
    i = start
    while i < end:
        tag, contents, element_end = element(b, i)
        found.append((tag, b[i:element_end]))
        if tag & 0x20:
            walk(b, contents, element_end, found)
        i = element_end


# -- hand-made replies ----------------------------------------------------

NAME = oid("1.3.6.1.2.1.43.5.1.1.16.1")
TEXT = tlv(0x04, b"Musterdrucker 4100")


def long_form(tag, contents, octets):
    return bytes([tag, 0x80 | octets]) + len(contents).to_bytes(octets, "big") + contents


def long_form_reply():
    value = long_form(0x04, b"Musterdrucker 4100", 4)
    bind = long_form(0x30, NAME + value, 1)
    pdu = integer(1) + integer(0) + integer(0) + long_form(0x30, bind, 2)
    return long_form(0x30, integer(0) + tlv(0x04, b"public") + long_form(0xA2, pdu, 1), 2)


def long_oid(count):
    return oid("1.3." + ".".join(str(n) for n in range(6, 6 + count - 2)))


# -- whole checks, for the runPrinterCheck target ---------------------------

HP_DEVICE_ID = (b"MFG:Hewlett-Packard;CMD:PJL,PJL-DEVICE,PCL,PCLXL,POSTSCRIPT,PDF,URF,PWG;"
                b"MDL:HP Color LaserJet MFP M477fdw;CLS:PRINTER;DES:HP Color LaserJet MFP M477fdw;"
                b"MEM:MEM=256MB;PRN:CF379A;S:038080C484a01021005a00800004518005a;COMMENT:RES=600x8;"
                b"LEO:Default;DUP:1;")
PASSING_ANSWERS = [
    ("1.3.6.1.4.1.1347.40.1.1.1.1.1", tlv(0x04, b"Musterdrucker 4100")),
    ("1.3.6.1.2.1.25.1.1.0", tlv(0x43, b"\x47\xe7\x19")),
    ("1.3.6.1.2.1.43.5.1.1.1.1", integer(0)),
    ("1.3.6.1.2.1.43.5.1.1.16.1", tlv(0x04, b"Musterdrucker 4100")),
    ("1.3.6.1.2.1.43.5.1.1.17.1", tlv(0x04, b"QX4100-00815")),
    ("1.3.6.1.2.1.2.2.1.6.1", tlv(0x04, bytes.fromhex("00c0ee5a1b2c"))),
    ("1.3.6.1.2.1.2.2.1.6.2", tlv(0x04, bytes.fromhex("00c0ee5a1b2d"))),
]


def answers(*changes):
    """The passing printer's replies with request-ids 1, 2, ..., changed as given:
    (question index, name, value) replaces that answer."""
    chosen = list(PASSING_ANSWERS[:6])
    for index, name, value in changes:
        if index == len(chosen):
            chosen.append((name, value))
        else:
            chosen[index] = (name, value)
    return [reply(binding(oid(name), value), request_id=i + 1) for i, (name, value) in enumerate(chosen)]


def check_script(events):
    """The stand-in's input (tests/fuzz/udp_stand_in.h): per receive, None for
    silence, "elsewhere" for a datagram from another port, the datagram the agent
    sends, or (N, datagram) for what the socket of probe N (0 SNMPv2c, 1 SNMPv3)
    gets when it is read after an attempt."""
    out = b""
    for event in events:
        if event is None:
            out += b"\x00"
        elif event == "elsewhere":
            out += b"\x01"
        elif isinstance(event, tuple):
            out += bytes([5 + event[0]]) + len(event[1]).to_bytes(2, "big") + event[1]
        else:
            out += b"\x10" + len(event).to_bytes(2, "big") + event
    return out


# -- hand-made answers to the probes (request-id 1, msgID 1) ------------------

ENTERPRISE_BINDING = binding(oid("1.3.6.1.4.1.2021.4.1.0"), integer(0))
ENGINE_ID = bytes.fromhex("80001f8804") + b"qvx"


def v2c_answer(bindings=ENTERPRISE_BINDING, **fields):
    return reply(bindings, version=1, **fields)


def v3_answer(engine_id=ENGINE_ID, msg_id=1, model=3, flags=b"\x00", data=None):
    empty = tlv(0x04, b"")
    global_data = integer(msg_id) + integer(65507) + tlv(0x04, flags) + integer(model)
    usm = tlv(0x30, tlv(0x04, engine_id) + integer(1) + integer(12) + empty * 3)
    if data is None:
        report = binding(oid("1.3.6.1.6.3.15.1.1.4.0"), tlv(0x41, b"\x01"))
        data = tlv(0x30, tlv(0x04, engine_id) + empty +
                   tlv(0xA8, integer(1) + integer(0) + integer(0) + tlv(0x30, report)))
    return tlv(0x30, integer(3) + tlv(0x30, global_data) + tlv(0x04, usm) + data)


# The probes beside question 1 carry its request-id plus 65536.
PROBE_ID = 65537
V2C_PROBE_ANSWER = v2c_answer(request_id=PROBE_ID)


CHECK_SCRIPTS = {
    "passing": check_script(answers()),
    "hp-device-id-first": check_script(answers((0, "1.3.6.1.4.1.11.2.3.9.1.1.7.0",
                                                 tlv(0x04, HP_DEVICE_ID)))),
    "second-interface": check_script(answers((5, "1.3.6.1.2.1.2.2.1.6.1", tlv(0x04, b"")),
                                             (6, *PASSING_ANSWERS[6]))),
    "lost-and-foreign-attempts": check_script([None, "elsewhere"] + answers()),
    "silent": check_script([]),
    # Attempts 1 and 2 silent, the probes' answers read after attempt 2.
    "silent-answers-v2c": check_script([None, None, (0, V2C_PROBE_ANSWER)]),
    "silent-answers-v3": check_script([None, None, (1, v3_answer(msg_id=PROBE_ID))]),
    "probes-answered-then-question-1": check_script(
        [None, None, (0, V2C_PROBE_ANSWER), (1, v3_answer(msg_id=PROBE_ID))] + answers()),
    "name-not-text": check_script(answers((3, "1.3.6.1.2.1.43.5.1.1.16.1", integer(5)))),
    "enterprise-zero": check_script(answers((0, "1.3.6.1.4.1.0.1", integer(1)))),
    "no-host-resources": check_script(answers((1, "1.3.6.1.2.1.31.1.1.1.1.1", tlv(0x04, b"eth0")))),
}

HAND_MADE_REPLIES = {
    "no-such-name": reply(binding(NAME, b"\x05\x00"), error_status=2, error_index=1),
    "no-such-object": reply(binding(NAME, b"\x80\x00")),
    "no-such-instance": reply(binding(NAME, b"\x81\x00")),
    "end-of-mib-view": reply(binding(oid("1.3.6.1.4.1"), b"\x82\x00")),
    "long-form-lengths": long_form_reply(),
    "counter64": reply(binding(oid("1.3.6.1.2.1.31.1.1.1.6.1"),
                               tlv(0x46, bytes([0x00] + [0xFF] * 8)))),
    "oid-value": reply(binding(oid("1.3.6.1.2.1.1.2.0"), oid("1.3.6.1.4.1.1347.41"))),
    "oid-of-40-sub-identifiers": reply(binding(long_oid(40), TEXT)),
    "oid-of-32-sub-identifiers": reply(binding(long_oid(32), b"\x05\x00")),
    "empty-bindings": reply(b""),
    "empty-binding": reply(tlv(0x30, b"") + binding(NAME, TEXT)),
    "two-bindings": reply(binding(NAME, TEXT) + binding(oid("1.3.6.1.2.1.1.3.0"),
                                                       tlv(0x43, b"\x47\xe7\x19"))),
    "unsigned-kinds": reply(binding(NAME, tlv(0x41, b"\x00\xff\xff\xff\xff"),
                                    tlv(0x42, b"\x80"), tlv(0x03, b"\x00"))),
    "text-kinds": reply(binding(NAME, tlv(0x40, b"\x7f\x00\x00\x01"), tlv(0x44, b"\x01\x02"),
                                tlv(0x45, b""))),
    "text-of-256-octets": reply(binding(NAME, tlv(0x04, bytes(range(256))))),
    "text-of-257-octets": reply(binding(NAME, tlv(0x04, b"x" * 257))),
    "hp-device-id": reply(binding(oid("1.3.6.1.4.1.11.2.3.9.1.1.7.0"), tlv(0x04, HP_DEVICE_ID))),
    "version-1": reply(binding(NAME, TEXT), version=1),
    "get-request-pdu": reply(binding(NAME, TEXT), pdu_tag=0xA0),
    "community-of-32": reply(binding(NAME, TEXT), community=b"c" * 32),
    "community-of-33": reply(binding(NAME, TEXT), community=b"c" * 33),
    "other-request-id": reply(binding(NAME, TEXT), request_id=2),
    # The value's element reaches past its binding's declared end but stays in the list.
    "element-past-binding": reply(b"\x30\x0e" + NAME + TEXT),
    # The message claims more octets than the datagram holds.
    "cut-short": reply(binding(NAME, TEXT))[:-4],
    "trailing-octets": reply(binding(NAME, TEXT)) + b"\x00\x00\x05\x00",
    "sequence-in-binding": reply(binding(NAME, tlv(0x30, b"\x05\x00"))),
    "empty": b"",
}

HAND_MADE_PROBE_ANSWERS = {
    "v2c": v2c_answer(),
    "v2c-no-such-name": v2c_answer(error_status=2, error_index=1),
    "v2c-end-of-mib-view": v2c_answer(binding(oid("1.3.6.1.4.1"), b"\x82\x00")),
    "v2c-no-bindings": v2c_answer(b""),
    "v2c-other-request-id": v2c_answer(request_id=2),
    "v2c-trailing-octets": v2c_answer() + b"\x30\x00",
    "v1-reply": reply(ENTERPRISE_BINDING),
    "v3-report": v3_answer(),
    "v3-engine-id-of-32": v3_answer(bytes(range(32))),
    "v3-engine-id-of-33": v3_answer(bytes(range(33))),
    "v3-empty-engine-id": v3_answer(b""),
    "v3-other-msg-id": v3_answer(msg_id=2),
    "v3-other-security-model": v3_answer(model=2),
    "v3-encrypted": v3_answer(data=tlv(0x04, bytes(range(40)))),
    "v3-cut-short": v3_answer()[:-5],
    "v3-long-form": long_form(0x30, v3_answer()[2:], 2),
}

# -- hand-made single elements --------------------------------------------

HAND_MADE_LENGTHS = [b"\x05", b"\x81\x80", b"\x82\x01\x00", b"\x84\x00\x00\x00\x05",
                     b"\x80", b"\x85", b"\xff", b"\x84\xff\xff\xff\xff", b"\x83\x01\x00"]
HAND_MADE_HEADERS = [b"\x30\x03\x02\x01\x05", b"\x30\x03\x02\x01", b"\x1f\x00", b"\xbf\x00",
                     b"\x02\x01\x05", b"\x30\x84\x7f\xff\xff\xfc", b"\x30\x80"]
HAND_MADE_INTEGERS = [b"\x02\x01\xff", b"\x02\x02\x00\xff", b"\x02\x04\x7f\xff\xff\xff",
                      b"\x02\x04\x80\x00\x00\x00", b"\x02\x05\x00\x00\x00\x00\x05", b"\x02\x00",
                      b"\x02\x84\xff\xff\xff\xff"]
HAND_MADE_UNSIGNED = [b"\x41\x05\x00\xff\xff\xff\xff", b"\x41\x05\x01\x00\x00\x00\x00",
                      b"\x42\x01\x80", b"\x43\x02\x80\x00", b"\x43\x00"]
HAND_MADE_COUNTER64 = [bytes([0x46, 0x09, 0x00] + [0xFF] * 8), b"\x46\x05\x01\x02\x03\x04\x05",
                       b"\x46\x01\x80", bytes([0x46, 0x09, 0x01] + [0x00] * 8)]
HAND_MADE_STRINGS = [b"\x04\x03abc", b"\x04\x00", b"\x04\x81\x05hello", b"\x04\x84\x7f\xff\xff\xfc"]
HAND_MADE_NULLS = [b"\x05\x00", b"\x05\x81\x00", b"\x05\x01\x00", b"\x05"]
HAND_MADE_OIDS = [b"\x06\x05\x2b\x06\x01\x04\x01", b"\x06\x00", b"\x06\x01\x00", b"\x06\x01\x78",
                  b"\x06\x02\x81\x7f", b"\x06\x03\x2b\x81\x00", b"\x06\x04\x2b\x80\x80\x01",
                  b"\x06\x06\x2b\x8f\xff\xff\xff\x7f", b"\x06\x06\x2b\x9f\xff\xff\xff\x7f",
                  b"\x06\x02\x2b\x86", long_oid(40)]

# First octet of a decoder seed: value size 4 (or 8 for Counter64) ...
RIGHT_SIZE = b"\x01"
# ... or a wrong one (see valueSizeFrom in fuzz_support.h).
WRONG_SIZE_4 = b"\x40"   # gives 8
WRONG_SIZE_8 = b"\x20"   # gives 4
OID_CAPACITY_32 = bytes([30])
OID_CAPACITY_3 = bytes([1])


def write(directory, name, octets):
    with open(os.path.join(directory, name), "wb") as f:
        f.write(octets)


def write_all(directory, prefix, seeds):
    for octets in dict.fromkeys(seeds):
        write(directory, prefix + "-" + hashlib.sha1(octets).hexdigest()[:10], octets)


def main():
    out = sys.argv[1]
    arguments = sys.argv[2:]
    split = arguments.index("--probe-answers") if "--probe-answers" in arguments else len(arguments)
    read = lambda path: bytes.fromhex(pathlib.Path(path).read_text().strip())
    captured = [with_request_id_1(read(path)) for path in arguments[:split]]
    probe_answers = [read(path) for path in arguments[split + 1:]]

    targets = ["berDecodeLength", "berDecodeHeader", "berDecodeInteger", "berDecodeUnsigned",
               "berDecodeCounter64", "berDecodeOctetString", "berDecodeNull", "berDecodeOid",
               "snmpParseResponse", "runPrinterCheck", "snmpReadProbeAnswers"]
    dirs = {}
    for target in targets:
        dirs[target] = os.path.join(out, target)
        shutil.rmtree(dirs[target], ignore_errors=True)
        os.makedirs(dirs[target])

    parse = dirs["snmpParseResponse"]
    for number, datagram in enumerate(captured, 1):
        write(parse, "captured-%d" % number, datagram)
    for name, datagram in HAND_MADE_REPLIES.items():
        write(parse, name, datagram)
    for name, script in CHECK_SCRIPTS.items():
        write(dirs["runPrinterCheck"], name, script)
    for number, datagram in enumerate(probe_answers, 1):
        write(dirs["snmpReadProbeAnswers"], "captured-%d" % number, datagram)
    for name, datagram in HAND_MADE_PROBE_ANSWERS.items():
        write(dirs["snmpReadProbeAnswers"], name, datagram)

    found = []
    for datagram in captured:
        walk(datagram, 0, len(datagram), found)
    by_kind = lambda tags: [octets for tag, octets in found if tag in tags]
    constructed = [octets for tag, octets in found if tag & 0x20]
    lengths = [octets[1:element(octets, 0)[1]] for _, octets in found]

    write_all(dirs["berDecodeLength"], "captured", lengths)
    write_all(dirs["berDecodeLength"], "hand-made", HAND_MADE_LENGTHS)
    write_all(dirs["berDecodeHeader"], "captured", constructed)
    write_all(dirs["berDecodeHeader"], "hand-made", HAND_MADE_HEADERS)
    for target, tags, hand_made, wrong in [
            ("berDecodeInteger", {0x02}, HAND_MADE_INTEGERS, WRONG_SIZE_4),
            ("berDecodeUnsigned", {0x03, 0x41, 0x42, 0x43}, HAND_MADE_UNSIGNED, WRONG_SIZE_4),
            ("berDecodeCounter64", {0x46}, HAND_MADE_COUNTER64, WRONG_SIZE_8)]:
        write_all(dirs[target], "captured", [RIGHT_SIZE + o for o in by_kind(tags)])
        write_all(dirs[target], "hand-made", [RIGHT_SIZE + o for o in hand_made] +
                  [wrong + hand_made[0]])
    strings = by_kind({0x04, 0x40, 0x44, 0x45})
    write_all(dirs["berDecodeOctetString"], "captured", [b"\xff" + o for o in strings])
    write_all(dirs["berDecodeOctetString"], "hand-made",
              [b"\xff" + o for o in HAND_MADE_STRINGS] + [b"\x03\x04\x03abc", b"\x02\x04\x03abc"])
    write_all(dirs["berDecodeNull"], "captured", by_kind({0x05}))
    write_all(dirs["berDecodeNull"], "hand-made", HAND_MADE_NULLS)
    write_all(dirs["berDecodeOid"], "captured", [OID_CAPACITY_32 + o for o in by_kind({0x06})])
    write_all(dirs["berDecodeOid"], "hand-made",
              [OID_CAPACITY_32 + o for o in HAND_MADE_OIDS] +
              [OID_CAPACITY_3 + HAND_MADE_OIDS[0]])


if __name__ == "__main__":
    main()
