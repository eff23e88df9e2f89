#include "check/advice.h"

#include <cstdio>

#include "check/questions.h"
#include "check/texts.h"
#include "snmp/messages.h"
#include "snmp/settings.h"

namespace {

const char NOT_A_PRINTER_ENGLISH[] =
    "the device answers and has the Host Resources MIB, but no Printer MIB: it is probably not a printer, but a "
    "switch, a projector or a server; check that the address is the printer's";
const char NOT_A_PRINTER_BRIEF[] = "probably not a printer";
const char NOT_A_PRINTER_GERMAN_BRIEF[] = "Vermutlich kein Drucker";

// A failure in the MIBs is -2; one at question 1 or past the MIBs is -1, which
// the dialog heads "Der Drucker antwortet nicht ...": the advice says where the
// fault lies when the printer did answer.
const FindingAdvice adviceRows[] = {
    {FINDING_SILENT, GROUP_ENTERPRISES, 0, ADVICE_V3_ALONE,
     "the address is right: the printer answers SNMPv3, but not SNMPv1 or SNMPv2c with the community asked with; "
     "most often another read community is set on the printer: ask with that one (--community) or set this one "
     "there, and switch on SNMPv1 if only SNMPv3 is on",
     IDS_ADVICE_OTHER_COMMUNITY, TEXT_ADVICE_OTHER_COMMUNITY,
     "ask with another community", "Andere Community"},
    {FINDING_SILENT, GROUP_ENTERPRISES, 0, ADVICE_V2C_ANSWERED,
     "the address and the community are right: the printer answers SNMPv2c, but SNMPv1 is off; switch on SNMPv1 on "
     "the printer",
     IDS_ADVICE_SILENT_PROBED, TEXT_ADVICE_SILENT_PROBED,
     "switch on SNMPv1", "SNMPv1 einschalten"},
    // Only a wait shorter than the default is worth lengthening: a printer that
    // lets three attempts of 5 s pass will not answer in 10.
    {FINDING_SILENT, GROUPS_ALL, 0, ADVICE_SHORT_WAIT,
     "each attempt waited less than the default 5 s, which some printers and networks need: check again with the "
     "default wait",
     IDS_ADVICE_SHORT_WAIT, TEXT_ADVICE_SHORT_WAIT,
     "check again with the default wait", "Mit der \374blichen Wartezeit erneut pr\374fen"},
    {FINDING_SILENT, GROUP_ENTERPRISES, 0, ADVICE_ANY,
     "check the address (on the printer's panel or configuration page), that the printer is on and "
     "connected, that SNMPv1 is enabled with the community asked with, and that no firewall blocks "
     "UDP port 161; a printer in deep sleep often answers only once woken",
     IDS_ADVICE_SILENT, TEXT_ADVICE_SILENT,
     "nothing answers at the address", "Keine Antwort unter der Adresse"},
    {FINDING_SILENT, GROUPS_AFTER_ENTERPRISES, 0, ADVICE_ANY,
     "the printer answered the questions before, so the address is right: it may be busy or have gone to sleep; "
     "check again",
     IDS_ADVICE_SILENT_LATER, TEXT_ADVICE_SILENT_LATER,
     "check again", "Erneut pr\374fen"},
    {FINDING_REFUSED, GROUPS_ALL, 0, ADVICE_ANY,
     "a device answers at this address, but no SNMP agent: enable SNMPv1 on the printer, or check "
     "that the address is the printer's",
     IDS_ADVICE_REFUSED, TEXT_ADVICE_REFUSED,
     "no SNMP agent at the address", "Kein SNMP-Dienst unter der Adresse"},
    {FINDING_UNREACHABLE, GROUPS_ALL, 0, ADVICE_ANY,
     "check the address and the network between this computer and the printer (route, firewall, "
     "VPN), or ask your network administrator",
     IDS_ADVICE_UNREACHABLE, TEXT_ADVICE_UNREACHABLE,
     "check the network", "Netzwerk pr\374fen"},
    {FINDING_ERROR_STATUS, GROUP_ENTERPRISES, 0, ADVICE_ANY,
     "the printer answers, so the address is right, but it gives this community nothing under "
     "enterprises: let the community read the whole MIB in the printer's SNMP settings",
     IDS_ADVICE_ERROR_ENTERPRISES, TEXT_ADVICE_ERROR_ENTERPRISES,
     "let the community read the MIB", "Leserechte der Community erweitern"},
    {FINDING_ERROR_STATUS, GROUP_MIBS, ASK_HOST, ADVICE_ANY,
     "the printer answers, but not for this MIB: check its SNMP settings (the MIB readable, the "
     "Printer MIB switched on) and its firmware; a newer one may add the MIB",
     IDS_ADVICE_ERROR_MIBS, TEXT_ADVICE_ERROR_MIBS,
     "check the firmware and SNMP settings", "Firmware und SNMP-Einstellungen pr\374fen"},
    // The Host Resources MIB answered, the Printer MIB not: a switch, a projector, a server.
    {FINDING_ERROR_STATUS, GROUP_MIBS, ASK_PRINTER_MIB, ADVICE_ANY, NOT_A_PRINTER_ENGLISH, IDS_ADVICE_NOT_A_PRINTER,
     TEXT_ADVICE_NOT_A_PRINTER, NOT_A_PRINTER_BRIEF, NOT_A_PRINTER_GERMAN_BRIEF},
    {FINDING_ERROR_STATUS, GROUP_PRINTER_OBJECTS, 0, ADVICE_ANY,
     "the printer answers, so its address and SNMP are right, but its Printer MIB lacks this object: without a "
     "firmware that has it, the printer cannot be used with Quorvex; ask the maker for such a firmware",
     IDS_ADVICE_ERROR_PRINTER_MIB, TEXT_ADVICE_ERROR_PRINTER_MIB,
     "a firmware that has the object", "Firmware mit dem fehlenden Objekt n\366tig"},
    {FINDING_ERROR_STATUS, GROUP_INTERFACES, 0, ADVICE_ANY,
     "the printer answers, so its address and SNMP are right, but it tells no MAC address for its "
     "interfaces (the first none or all zeros, no second): check its firmware and its network and "
     "SNMP settings, not its address",
     IDS_ADVICE_ERROR_INTERFACES, TEXT_ADVICE_ERROR_INTERFACES,
     "check the firmware and SNMP settings", "Firmware und SNMP-Einstellungen pr\374fen"},
    {FINDING_OUTSIDE, GROUP_ENTERPRISES, 0, ADVICE_ANY,
     "the printer answers, but has nothing under enterprises: check its SNMP settings (what the "
     "community may read) and its firmware",
     IDS_ADVICE_OUTSIDE_ENTERPRISES, TEXT_ADVICE_OUTSIDE_ENTERPRISES,
     "check the firmware and SNMP settings", "Firmware und SNMP-Einstellungen pr\374fen"},
    {FINDING_OUTSIDE, GROUP_MIBS, ASK_HOST, ADVICE_ANY,
     "the printer lacks this MIB: a newer firmware may add it; otherwise it cannot be used with Quorvex",
     IDS_ADVICE_OUTSIDE_MIBS, TEXT_ADVICE_OUTSIDE_MIBS,
     "a newer firmware, or not usable", "Neuere Firmware, sonst nicht verwendbar"},
    {FINDING_OUTSIDE, GROUP_MIBS, ASK_PRINTER_MIB, ADVICE_ANY, NOT_A_PRINTER_ENGLISH, IDS_ADVICE_NOT_A_PRINTER,
     TEXT_ADVICE_NOT_A_PRINTER, NOT_A_PRINTER_BRIEF, NOT_A_PRINTER_GERMAN_BRIEF},
    {FINDING_UNDECODABLE, GROUPS_ALL, 0, ADVICE_BAD_VERSION,
     "the reply is not SNMPv1: switch on SNMP version 1 on the printer",
     IDS_ADVICE_BAD_VERSION, TEXT_ADVICE_BAD_VERSION,
     "switch on SNMPv1", "SNMPv1 einschalten"},
    {FINDING_UNDECODABLE, GROUPS_ALL, 0, ADVICE_ANY,
     "the reply does not fit the request: check again; if it stays so, another device may answer at "
     "this address, or the printer's SNMP agent is faulty (update its firmware)",
     IDS_ADVICE_UNDECODABLE, TEXT_ADVICE_UNDECODABLE,
     "check again: the reply does not fit", "Erneut pr\374fen (Antwort passt nicht)"},
    {FINDING_EMPTY, GROUP_PRINTER_OBJECTS, ASK_NAME, ADVICE_ANY, "give the printer a name in its configuration and check again",
     IDS_ADVICE_EMPTY_NAME, TEXT_ADVICE_EMPTY_NAME,
     "give the printer a name", "Druckernamen vergeben"},
    {FINDING_EMPTY, GROUP_PRINTER_OBJECTS, ASK_SERIAL, ADVICE_ANY, "the printer does not tell its serial number: ask the maker's service",
     IDS_ADVICE_EMPTY_SERIAL, TEXT_ADVICE_EMPTY_SERIAL,
     "ask the maker's service", "Service des Herstellers fragen"},
    {FINDING_EMPTY, GROUP_INTERFACES, 0, ADVICE_ANY,
     "the printer tells no MAC address and cannot be used with Quorvex; a newer firmware may help",
     IDS_ADVICE_EMPTY_MAC, TEXT_ADVICE_EMPTY_MAC,
     "a newer firmware, or not usable", "Neuere Firmware, sonst nicht verwendbar"},
    {FINDING_ENTERPRISE_ZERO, GROUP_ENTERPRISES, 0, ADVICE_ANY,
     "the printer has no enterprise MIB of its own and cannot be used with Quorvex",
     IDS_ADVICE_ENTERPRISE_ZERO, TEXT_ADVICE_ENTERPRISE_ZERO,
     "not usable with Quorvex", "Nicht verwendbar"},
    {FINDING_UNRESOLVED, 0, 0, ADVICE_ANY,
     "check the spelling of the name and that this computer reaches its DNS server, or give the "
     "IPv4 address",
     IDS_ADVICE_UNRESOLVED, TEXT_ADVICE_UNRESOLVED,
     "name not resolved", "Name nicht aufgel\366st"},
};
enum { ROWS = sizeof adviceRows / sizeof adviceRows[0] };

bool fits(const FindingAdvice& row, const CheckFinding& finding) {
    if (row.kind != finding.kind) return false;
    if (finding.question == 0 ? row.groups != 0
                              : (checkQuestion(finding.question).group & row.groups) == 0 ||
                                    (row.question != 0 && row.question != finding.question))
        return false;
    switch (row.when) {
        case ADVICE_V3_ALONE: return finding.probes == PROBES_V3;
        case ADVICE_V2C_ANSWERED: return finding.probes == PROBES_V2C || finding.probes == PROBES_V2C_AND_V3;
        case ADVICE_SHORT_WAIT: return finding.timeoutMilliseconds < SNMP_TIMEOUT_MILLISECONDS;
        case ADVICE_BAD_VERSION: return finding.snmpResult == SNMP_BAD_VERSION;
        default: return true;
    }
}

}  // namespace

const FindingAdvice* findAdvice(const CheckFinding& finding) {
    for (const FindingAdvice& row : adviceRows) {
        if (fits(row, finding)) return &row;
    }
    return nullptr;
}

int findingAdviceCount() { return ROWS; }
const FindingAdvice& findingAdviceAt(int index) { return adviceRows[index]; }

void describeAdviceRow(const FindingAdvice& row, char* text, int capacity) {
    const size_t room = static_cast<size_t>(capacity);
    int first, last;
    questionsOfGroups(row.groups, first, last);
    if (row.question != 0) first = last = row.question;
    int length;
    if (first == 0) {
        length = std::snprintf(text, room, "%s", findingWord(row.kind));
    } else if (first == last) {
        length = std::snprintf(text, room, "%s at question %d", findingWord(row.kind), first);
    } else {
        length = std::snprintf(text, room, "%s at questions %d %s %d", findingWord(row.kind), first,
                               last == first + 1 ? "and" : "to", last);
    }
    if (length < 0 || length >= capacity) return;
    if (row.when == ADVICE_V3_ALONE) std::snprintf(text + length, room - length, ", SNMPv3 alone answered");
    if (row.when == ADVICE_V2C_ANSWERED) std::snprintf(text + length, room - length, ", SNMPv2c answered");
    if (row.when == ADVICE_SHORT_WAIT) std::snprintf(text + length, room - length, ", a short wait");
    if (row.when == ADVICE_BAD_VERSION) std::snprintf(text + length, room - length, ", bad-version");
}
