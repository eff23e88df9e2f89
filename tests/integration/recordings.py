"""What the check must make of each real recording in ../shared/data/printers,
as the recordings' own summary describes them, and of each recording completed
with whatever of the asked objects it lacks."""

import dataclasses

from checks import CHECK_MIBS_MISSING, CHECK_NO_ANSWER, CHECK_OK

EMPTY = ""       # ifPhysAddress present with a zero-length value
ABSENT = None    # no such object: the agent answers noSuchName

ADDED_NAME = "Testdrucker"
ADDED_SERIAL = "QX-0815"
HOST_OBJECT = "1.3.6.1.2.1.25.1.1.0|67|4711"


@dataclasses.dataclass
class Recording:
    stem: str
    enterprise: int        # the arc below enterprises: recorded, or the sysObjectID's when added
    first_object: str      # "recorded", "missing" (nothing under enterprises) or
                           # "long" (an HP device-ID text of some 280 octets, in a
                           # reply longer than 256 octets)
    host: bool             # Host Resources MIB recorded
    printer: bool          # Printer MIB recorded
    name: str              # prtGeneralPrinterName.1, or ABSENT
    serial: str            # prtGeneralSerialNumber.1, or ABSENT
    if1: str               # ifPhysAddress.1 as hex, EMPTY or ABSENT
    if2: str
    as_recorded: tuple     # (result, questions asked)
    completed: tuple       # the same with the missing objects added

    def added_objects(self):
        lines = []
        if self.first_object == "missing":
            lines.append(f"1.3.6.1.4.1.{self.enterprise}.1.0|2|1")
        if not self.host:
            lines.append(HOST_OBJECT)
        if self.name is ABSENT:
            lines.append(f"1.3.6.1.2.1.43.5.1.1.16.1|4|{ADDED_NAME}")
        if self.serial is ABSENT:
            lines.append(f"1.3.6.1.2.1.43.5.1.1.17.1|4|{ADDED_SERIAL}")
        return lines


R = Recording
NO, MIBS, OK = CHECK_NO_ANSWER, CHECK_MIBS_MISSING, CHECK_OK
RECORDINGS = [
    R("hp-color-laserjet-m452nw", 11, "long", True, True, ABSENT, ABSENT,
      EMPTY, "9457A534DF33", (NO, 4), (OK, 7)),
    R("hp-laserjet-mfp-m130nw", 11, "long", True, True, ABSENT, "VNCRC48198",
      EMPTY, "14CB19952EA0", (NO, 4), (OK, 7)),
    R("hp-color-laserjet-pro-m252dw", 11, "long", True, True, ABSENT, ABSENT,
      EMPTY, "3CA82AF638AC", (NO, 4), (OK, 7)),
    R("hp-color-laserjet-flow-mfp-m880", 11, "recorded", True, True, ABSENT, ABSENT,
      EMPTY, "10E7C662708E", (NO, 4), (OK, 7)),
    R("brother-mfc-l2710dw", 11, "recorded", True, True, ABSENT, ABSENT,
      "3C2AF4BFF51B", "C0B5D7E7384B", (NO, 4), (OK, 6)),
    R("brother-hl-5370dw", 2435, "recorded", True, True, ABSENT, ABSENT,
      "001BA90BA752", "00234ECDD8F9", (NO, 4), (OK, 6)),
    R("canon-lbp6670", 1602, "recorded", True, True, ABSENT, "MKRA012345",
      "888717000000", EMPTY, (NO, 4), (OK, 6)),
    R("canon-imageprograf-tm-5300", 1602, "recorded", True, True, ABSENT, ABSENT,
      "74BFC0DA4A3D", "7438B719794D", (NO, 4), (OK, 6)),
    R("dell-s5830dn", 674, "recorded", True, True, ABSENT, "7XQ1R92-132-13",
      EMPTY, "0021B743F581", (NO, 4), (OK, 7)),
    R("epson-wf-c5790", 1248, "missing", True, True, ABSENT, "X3B8022793",
      "9CAED3AAD6C5", ABSENT, (NO, 1), (OK, 6)),
    R("fujifilm-apeos-c7580", 297, "missing", True, True, ABSENT, "TC101642170085",
      "1C7D2265C850", ABSENT, (NO, 1), (OK, 6)),
    R("fujifilm-apeospro-c810", 297, "missing", True, True, ABSENT, "TC101630131338",
      ABSENT, ABSENT, (NO, 1), (NO, 6)),
    R("konica-minolta-bizhub-c3110", 18334, "recorded", True, True, ABSENT, ABSENT,
      "00206B67EF7C", EMPTY, (NO, 4), (OK, 6)),
    R("konica-minolta-bizhub-25e", 18334, "missing", True, True, ABSENT, ABSENT,
      "005081418B3E", ABSENT, (NO, 1), (OK, 6)),
    R("konica-minolta-bizhub-c250i", 18334, "recorded", True, True, ABSENT, "AA2M021115700",
      "00206B4AF325", EMPTY, (NO, 4), (OK, 6)),
    R("oki-mc873-okilan-9450g", 11, "recorded", True, True, ABSENT, ABSENT,
      "002536D1A65E", ABSENT, (NO, 4), (OK, 6)),
    R("ricoh-aficio-mp-c3002", 367, "recorded", True, True, ABSENT, "W492KB03439",
      "00267354E26A", EMPTY, (NO, 4), (OK, 6)),
    R("samsung-m4080fx", 236, "missing", True, True, ABSENT, ABSENT,
      "8425191DEB52", EMPTY, (NO, 1), (OK, 6)),
    R("sharp-mx-3570n", 2385, "recorded", True, True, ABSENT, "6509415X00",
      "243184C8466A", EMPTY, (NO, 4), (OK, 6)),
    R("sharp-mx-m266nv", 2385, "recorded", True, True, ABSENT, "0505571100",
      "ACA88E25696C", ABSENT, (NO, 4), (OK, 6)),
    R("utax-p-4532dn", 1347, "recorded", True, True, ABSENT, ABSENT,
      "0017C8945F14", ABSENT, (NO, 4), (OK, 6)),
    R("xerox-altalink-c8045", 253, "recorded", True, True, ABSENT, ABSENT,
      ABSENT, ABSENT, (NO, 4), (NO, 6)),
    R("fujixerox-apeosport-vi-c4471", 297, "missing", False, True, ABSENT, "TC101180620073",
      ABSENT, ABSENT, (NO, 1), (NO, 6)),
    R("kyocera-fs-4020dn", 1347, "recorded", True, True, "FS-4020DN", "XVK9Z09746",
      "00C0EE491726", ABSENT, (OK, 6), (OK, 6)),
    # Not printers: the Host Resources or the Printer MIB is missing.
    R("neg-epson-projector-eb-4770w", 1248, "recorded", False, False, ABSENT, ABSENT,
      "000000000000", "B0E892FD30EC", (MIBS, 2), (OK, 7)),
    R("neg-epson-scanner-ds-860", 1248, "recorded", True, False, ABSENT, ABSENT,
      "AC1826335FDC", EMPTY, (MIBS, 3), (OK, 6)),
    R("neg-cisco-c3560-switch", 9, "recorded", False, False, ABSENT, ABSENT,
      "E8046278F240", "E8046278F241", (MIBS, 2), (OK, 6)),
    R("neg-linux-server-el6", 2021, "recorded", True, False, ABSENT, ABSENT,
      EMPTY, "005056872F14", (MIBS, 3), (OK, 7)),
    R("neg-windows-xp-host", 77, "recorded", True, False, ABSENT, ABSENT,
      EMPTY, ABSENT, (MIBS, 3), (NO, 7)),
]
