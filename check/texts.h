/* The program's texts, in code page 1252 (octal escapes keep this file ASCII).
   Each stands here once, read by the resource script, the console program and
   the window tests: macros only. A string resource's number stands beside its
   text, as the string table pairs them; the template's, the controls' and the
   icons' numbers are in ui/resource.h. */
#ifndef QVX_TEXTS_H
#define QVX_TEXTS_H

/* String table: the title, the verdicts and the failure messages. */
#define IDS_APP_TITLE 40036
// An octal escape ends after three digits, whatever follows. A hexadecimal one would run on: after
// the umlaut in "gepr\374ft" comes an f, a hex digit, which would be drawn into the number. \374
// is 252, the u umlaut in code page 1252.
#define TEXT_APP_TITLE "Quorvex Druckerpr\374fung"
// The verdict says yes or no; the failure messages below it say why not. A new failure therefore
// needs a message of its own, not another verdict.
#define IDS_VERDICT_UNSUITABLE 40037
#define TEXT_VERDICT_UNSUITABLE "Der Drucker kann leider nicht verwendet werden!"
#define IDS_VERDICT_SUITABLE 40038
#define TEXT_VERDICT_SUITABLE "Der Drucker kann f\374r Quorvex verwendet werden!"
// Several causes look alike from here: a wrong address, a device without SNMP, SNMP switched off.
// UDP itself gives no sign of which it was, so the text names them together and leaves the
// difference to the detail line.
#define IDS_NO_ANSWER 40039
#define TEXT_NO_ANSWER "Der Drucker antwortet nicht. Entweder die IP-Adresse ist nicht korrekt, der Drucker unterst\374tzt kein SNMP oder SNMP ist abgeschaltet."
// Questions 2 and 3 share the result CHECK_MIBS_MISSING, so the text names both MIBs. Which of the
// two failed can be told from the question's label, not from this message.
#define IDS_MIBS_MISSING 40040
#define TEXT_MIBS_MISSING "Der Drucker muss die Printer-MIB und die Host-MIB unterst\374tzen. Diesem Drucker fehlt jedoch die Unterst\374tzung. Er kann nicht mit Quorvex betrieben werden."
// In the question table this result goes with an answer to question 4 that lacks the name. A
// failed exchange for the same question gives CHECK_NO_ANSWER and so the message about silence.
#define IDS_NO_PRINTER_NAME 40001
#define TEXT_NO_PRINTER_NAME "Der Name des Druckers kann nicht ermittelt werden oder derName  ist aktuell nicht konfiguriert worden.."
#define IDS_NO_SERIAL_NUMBER 40002
#define TEXT_NO_SERIAL_NUMBER "Die Seriennummer des Druckers kann nicht ermittelt werden."
// Questions 6 and 7 both lead here, one for each interface asked about, so the text speaks of the
// printer's address and names no interface.
#define IDS_NO_MAC_ADDRESS 40003
#define TEXT_NO_MAC_ADDRESS "Die MAC-Adresse des Druckers kann nicht ermittelt werden."
#define IDS_NO_ENTERPRISE_MIB 40004
#define TEXT_NO_ENTERPRISE_MIB "Der Drucker unterst\374tzt keine eigene Enterprise MIB."
// This failure comes before question 1: runPrinterCheck returns without asking anything when it
// has no address, so no question label belongs to it.
#define IDS_HOST_NOT_RESOLVED 40005
#define TEXT_HOST_NOT_RESOLVED "Der DNS-Name des Druckers kann nicht aufgel\366st werden."

/* String table: an address the dialog does not check at all. */
#define IDS_ADDRESS_INCOMPLETE 40006
#define TEXT_ADDRESS_INCOMPLETE "Bitte geben Sie alle vier Zahlen der IP-Adresse ein."
#define IDS_ADDRESS_STRAY_CHARACTER 40007
// The stray character is %1 here but %2 in TEXT_SITE_ERROR_STRAY_CHARACTER, where %1 is the whole
// address. The two texts cannot share one list of values.
#define TEXT_ADDRESS_STRAY_CHARACTER "Die Adresse enth\344lt das Zeichen %1, das in keiner Adresse vorkommt."

/* String table: the detail line under a failure message, which says what the
   check found. %1 to %3 stand for the values the check fills in. */
#define IDS_DETAIL 40070
// The outermost of up to three nested texts. On Linux, error 113 becomes "Es gibt keine Route zum
// Drucker (Fehler 113)", that goes into TEXT_FINDING_HOST_UNREACHABLE as its %1, and the finished
// sentence goes in here. The finding brings the full stop, so this line adds none.
#define TEXT_DETAIL "Einzelheiten: %1"
// The number in a label is the question's number in check/questions.cpp, and the string number is
// 40070 plus it: question 3 has 40073. The table there pairs them by name, so moving a question
// means changing its label as well.
#define IDS_QUESTION_1 40071
#define TEXT_QUESTION_1 "Frage 1 (Hersteller-MIB)"
#define IDS_QUESTION_2 40072
#define TEXT_QUESTION_2 "Frage 2 (Host-MIB)"
#define IDS_QUESTION_3 40073
#define TEXT_QUESTION_3 "Frage 3 (Printer-MIB)"
#define IDS_QUESTION_4 40074
#define TEXT_QUESTION_4 "Frage 4 (Druckername)"
#define IDS_QUESTION_5 40075
#define TEXT_QUESTION_5 "Frage 5 (Seriennummer)"
#define IDS_QUESTION_6 40076
#define TEXT_QUESTION_6 "Frage 6 (MAC-Adresse der Schnittstelle 1)"
#define IDS_QUESTION_7 40077
#define TEXT_QUESTION_7 "Frage 7 (MAC-Adresse der Schnittstelle 2)"
#define IDS_FINDING_SILENT 40080
#define TEXT_FINDING_SILENT "Keine Antwort nach %1 Versuchen mit je %2 s Wartezeit."
// --attempts 1, in the console program's page: the German needs the singular.
#define IDS_FINDING_SILENT_ONCE 40127
// %1 is left out but %2 keeps its number, so this text takes the same values in the same order as
// the plural one: the attempts first, the seconds second.
#define TEXT_FINDING_SILENT_ONCE "Keine Antwort nach einem Versuch mit %2 s Wartezeit."
// Unlike silence, this is a sign of life. A closed UDP port makes the device's system send back
// ICMP port unreachable, so something is at the address; 161 is the standard port for SNMP
// requests.
#define IDS_FINDING_REFUSED 40081
#define TEXT_FINDING_REFUSED "Unter dieser Adresse nimmt kein SNMP-Dienst Anfragen an (Port 161 ist geschlossen)."
// The three texts with the system's words in %1 keep apart how far the request came: the printer's
// network not reached, the printer not reached, or nothing sent at all. The words for %1 have no
// full stop of their own because it stands here.
#define IDS_FINDING_NET_UNREACHABLE 40082
#define TEXT_FINDING_NET_UNREACHABLE "Das Netzwerk des Druckers ist nicht erreichbar: %1."
#define IDS_FINDING_HOST_UNREACHABLE 40083
#define TEXT_FINDING_HOST_UNREACHABLE "Der Drucker ist im Netzwerk nicht erreichbar: %1."
#define IDS_FINDING_NOT_SENT 40084
#define TEXT_FINDING_NOT_SENT "Die Anfrage kann nicht gesendet werden: %1."
// The numbers need not rise through the file: 40098 stands between 40084 and 40085. A new string
// needs a number that occurs nowhere else in the string table, so search the whole file and not
// just the neighbouring lines.
#define IDS_FINDING_PROHIBITED 40098
// This and the next two are separate codes of ICMP destination unreachable: 13 for the
// communication, 9 for the network, 10 for the host. Each is a deliberate refusal by a device on
// the way or at the end, which silence would not show.
#define TEXT_FINDING_PROHIBITED "Ein Filter im Netzwerk weist die Anfrage ab (ICMP: Kommunikation administrativ untersagt)."
#define IDS_FINDING_NET_PROHIBITED 40099
#define TEXT_FINDING_NET_PROHIBITED "Der Zugang zum Netzwerk des Druckers ist gesperrt (ICMP: Netzwerk administrativ untersagt)."
#define IDS_FINDING_HOST_PROHIBITED 40100
#define TEXT_FINDING_HOST_PROHIBITED "Der Zugang zum Drucker ist gesperrt (ICMP: Host administrativ untersagt)."
// ICMP destination unreachable, code 4: a link on the way takes smaller packets than the request,
// and the request may not be split.
#define IDS_FINDING_FRAGMENTATION_NEEDED 40101
#define TEXT_FINDING_FRAGMENTATION_NEEDED "Die Anfrage ist f\374r eine Verbindung auf dem Weg zu gro\337 (ICMP: Fragmentierung n\366tig)."
// The two route texts are about this computer's own routing table. The request does not get past
// it, so they say nothing about the printer, whether it is on or whether it speaks SNMP.
#define IDS_FINDING_BLACKHOLE_ROUTE 40102
#define TEXT_FINDING_BLACKHOLE_ROUTE "Eine Route dieses Computers verwirft alle Anfragen an diese Adresse (Blackhole-Route)."
#define IDS_FINDING_PROHIBIT_ROUTE 40103
#define TEXT_FINDING_PROHIBIT_ROUTE "Eine Route dieses Computers verbietet Anfragen an diese Adresse (Prohibit-Route)."
// SNMPv1 reports an object that is not there as an error status of its own, noSuchName, so it gets
// plain words here. The next text serves a status given by its value, with the index, which counts
// the entries of the request from 1.
#define IDS_FINDING_NO_SUCH_NAME 40085
#define TEXT_FINDING_NO_SUCH_NAME "Der Drucker kennt dieses Objekt nicht (noSuchName)."
#define IDS_FINDING_ERROR_STATUS 40086
#define TEXT_FINDING_ERROR_STATUS "Der Drucker meldet den Fehler %1 (Index %2)."
// GetNext names the next object in the agent's whole tree, even past the branch asked about. Asked
// for what follows 1.3.6.1.2.1.25, an agent without the Host MIB may name one under
// 1.3.6.1.2.1.43; that one is %1, and it shows that the branch is empty.
#define IDS_FINDING_OUTSIDE 40087
#define TEXT_FINDING_OUTSIDE "Der Drucker hat in diesem Zweig kein Objekt (das n\344chste ist %1)."
// The same finding when there is no next object to show, so the text has no place for a value.
#define IDS_FINDING_NOTHING_NAMED 40088
#define TEXT_FINDING_NOTHING_NAMED "Der Drucker hat in diesem Zweig kein Objekt."
#define IDS_FINDING_UNDECODABLE 40089
#define TEXT_FINDING_UNDECODABLE "Die Antwort des Druckers ist fehlerhaft (%1)."
/* What in a reply did not decode, for %1 of the line above. */
#define IDS_REPLY_BAD_MESSAGE 40110
// These phrases go into the brackets of TEXT_FINDING_UNDECODABLE, hence the small first letters
// and no full stop: "Die Antwort des Druckers ist fehlerhaft (falsche Anfragenummer)." They follow
// the layout of an SNMP message from the outside in: version, community, kind of message, request
// number, error fields, list of values, single values.
#define TEXT_REPLY_BAD_MESSAGE "keine SNMP-Nachricht"
#define IDS_REPLY_BAD_VERSION 40111
#define TEXT_REPLY_BAD_VERSION "nicht SNMP Version 1"
#define IDS_REPLY_BAD_COMMUNITY 40112
#define TEXT_REPLY_BAD_COMMUNITY "ung\374ltige Community"
#define IDS_REPLY_NOT_GET_RESPONSE 40113
#define TEXT_REPLY_NOT_GET_RESPONSE "keine GetResponse-Nachricht"
// The request number ties a reply to its question. Over UDP a late reply to an earlier question
// can arrive while the next one is waiting, and this number is what tells them apart.
#define IDS_REPLY_WRONG_REQUEST_ID 40114
#define TEXT_REPLY_WRONG_REQUEST_ID "falsche Anfragenummer"
#define IDS_REPLY_ERROR_STATUS 40115
#define TEXT_REPLY_ERROR_STATUS "Fehlerstatus nicht 0"
#define IDS_REPLY_ERROR_INDEX 40116
#define TEXT_REPLY_ERROR_INDEX "Fehlerindex nicht 0"
#define IDS_REPLY_BAD_BINDING_LIST 40117
#define TEXT_REPLY_BAD_BINDING_LIST "ung\374ltige Liste der Werte"
#define IDS_REPLY_BAD_BINDING 40118
#define TEXT_REPLY_BAD_BINDING "ung\374ltiger Eintrag in der Liste der Werte"
#define IDS_REPLY_BAD_INTEGER 40119
#define TEXT_REPLY_BAD_INTEGER "ung\374ltige Zahl"
#define IDS_REPLY_BAD_OID 40120
#define TEXT_REPLY_BAD_OID "ung\374ltige Objektkennung"
#define IDS_REPLY_BAD_UNSIGNED 40121
#define TEXT_REPLY_BAD_UNSIGNED "ung\374ltiger Z\344hler- oder Zeitwert"
#define IDS_REPLY_BAD_NULL 40122
#define TEXT_REPLY_BAD_NULL "ung\374ltiger leerer Wert"
#define IDS_REPLY_BAD_COUNTER64 40123
#define TEXT_REPLY_BAD_COUNTER64 "ung\374ltiger 64-Bit-Z\344hler"
#define IDS_REPLY_BAD_TEXT 40124
#define TEXT_REPLY_BAD_TEXT "ung\374ltiger Text"
#define IDS_REPLY_UNACCEPTED_KIND 40125
#define TEXT_REPLY_UNACCEPTED_KIND "Wert einer nicht unterst\374tzten Art"
#define IDS_REPLY_UNKNOWN 40126
#define TEXT_REPLY_UNKNOWN "unbekannter Fehler"
// An empty value is an answer: the object exists but holds nothing. That is why the advice for it
// is to configure the printer or ask its maker, not to look at the address.
#define IDS_FINDING_EMPTY 40090
#define TEXT_FINDING_EMPTY "Der Drucker liefert einen leeren Wert."
// The maker's number is the one right after 1.3.6.1.4.1. An object such as 1.3.6.1.4.1.0.1 lies in
// the branch, so the answer is in order as SNMP goes, but 0 identifies no maker.
#define IDS_FINDING_ENTERPRISE_ZERO 40091
#define TEXT_FINDING_ENTERPRISE_ZERO "Das erste Objekt unter enterprises tr\344gt die Herstellernummer 0."
// Two reasons behind the one result for an unresolved name. Here the DNS server answered that the
// name does not exist, so the spelling is suspect; in the next text no server was reached, and the
// name may well be right.
#define IDS_FINDING_NO_SUCH_HOST 40092
#define TEXT_FINDING_NO_SUCH_HOST "Der DNS-Server kennt diesen Namen nicht."
#define IDS_FINDING_RESOLVER_UNREACHABLE 40093
#define TEXT_FINDING_RESOLVER_UNREACHABLE "Der DNS-Server ist nicht erreichbar."
/* After a silent question 1, what the probes in SNMPv2c and SNMPv3 found. The
   dialog always asks with "public". */
#define IDS_FINDING_PROBES_UNANSWERED 40094
// The four probe texts cover the four outcomes of two probes: neither answered, SNMPv2c alone,
// SNMPv3 alone, both.
#define TEXT_FINDING_PROBES_UNANSWERED "Auch auf SNMPv2c und SNMPv3 antwortet der Drucker nicht."
#define IDS_FINDING_PROBES_V2C 40095
#define TEXT_FINDING_PROBES_V2C "Der Drucker antwortet auf SNMPv2c, aber nicht auf SNMPv1. Schalten Sie am Drucker SNMPv1 ein."
// Names the community, which the SNMPv2c texts do not. SNMPv2c carries a community as SNMPv1 does,
// so an answer to it proves the community right; SNMPv3 uses none, so an answer to it alone leaves
// open whether SNMPv1 is off or expects another community.
#define IDS_FINDING_PROBES_V3 40096
#define TEXT_FINDING_PROBES_V3 "Der Drucker antwortet auf SNMPv3, aber nicht auf SNMPv1 mit der Community \042public\042. Schalten Sie am Drucker SNMPv1 mit der Lese-Community \042public\042 ein."
#define IDS_FINDING_PROBES_V2C_AND_V3 40097
#define TEXT_FINDING_PROBES_V2C_AND_V3 "Der Drucker antwortet auf SNMPv2c und SNMPv3, aber nicht auf SNMPv1. Schalten Sie am Drucker SNMPv1 ein."
/* The probes could not go: this computer had no room to send them. */
#define IDS_FINDING_PROBES_UNSENT 40400
// Kept apart from TEXT_FINDING_PROBES_UNANSWERED because a probe that never left says nothing
// about the printer; calling it unanswered would blame the wrong device.
#define TEXT_FINDING_PROBES_UNSENT "Ob der Drucker auf SNMPv2c oder SNMPv3 antwortet, lie\337 sich nicht pr\374fen: Dieser Computer konnte die Anfragen daf\374r nicht senden."
/* A router reported the printer unreachable while the question went
   unanswered; %5 is the router's address. */
#define IDS_FINDING_ROUTER_HOST_UNREACHABLE 40401
// The router's address is the fifth value even though no other number occurs in the text. The list
// of values handed over has to reach that far; the same holds for the network text below.
#define TEXT_FINDING_ROUTER_HOST_UNREACHABLE "Der Router %5 meldet, dass er den Drucker nicht erreicht."
#define IDS_FINDING_ROUTER_NET_UNREACHABLE 40402
#define TEXT_FINDING_ROUTER_NET_UNREACHABLE "Der Router %5 meldet, dass er das Netzwerk des Druckers nicht erreicht."
/* ICMP protocol unreachable: the printer's system takes no UDP. */
#define IDS_FINDING_PROTOCOL_UNREACHABLE 40403
// This goes further than a closed port: ICMP protocol unreachable means that UDP as a whole is not
// taken, so switching SNMP on would not be enough.
#define TEXT_FINDING_PROTOCOL_UNREACHABLE "Das Ger\344t unter dieser Adresse nimmt kein UDP an, also auch kein SNMP: %1."

/* String table: a system's error code in words, for %1 of the three lines
   above; numbered from 40300 on. %1 is the words, %2 the code. */
#define IDS_SYSTEM_ERROR 40300
// Example on Windows: code 10051 gives "Dieser Computer hat keine Route in dieses Netzwerk (Fehler
// 10051)".
#define TEXT_SYSTEM_ERROR "%1 (Fehler %2)"
// For a code without a row in check/system_errors.cpp, where findSystemError returns nullptr. The
// code stays %2, so both forms take the same values and the missing words are simply not used.
#define IDS_SYSTEM_ERROR_UNNAMED 40301
#define TEXT_SYSTEM_ERROR_UNNAMED "Fehler %2"
// The texts from here to IDS_SYSTEM_NO_ADDRESS are the German halves of the rows in
// check/system_errors.cpp, in the same order. Each ends without a full stop because
// TEXT_SYSTEM_ERROR sets the code behind it.
#define IDS_SYSTEM_NET_UNREACHABLE 40302
#define TEXT_SYSTEM_NET_UNREACHABLE "Dieser Computer hat keine Route in dieses Netzwerk"
#define IDS_SYSTEM_NET_DOWN 40303
#define TEXT_SYSTEM_NET_DOWN "Die Netzwerkverbindung dieses Computers ist getrennt"
// The name of this code speaks of a reset, the words of a time to live. For datagram sockets
// Windows documents 10052 as just that: the time to live ran out.
#define IDS_SYSTEM_NET_RESET 40304
#define TEXT_SYSTEM_NET_RESET "Die Lebensdauer (TTL) der Anfrage ist unterwegs abgelaufen"
#define IDS_SYSTEM_HOST_UNREACHABLE 40305
#define TEXT_SYSTEM_HOST_UNREACHABLE "Es gibt keine Route zum Drucker"
#define IDS_SYSTEM_HOST_DOWN 40306
#define TEXT_SYSTEM_HOST_DOWN "Der Drucker ist ausgeschaltet oder nicht im Netz"
#define IDS_SYSTEM_ACCESS_DENIED 40307
#define TEXT_SYSTEM_ACCESS_DENIED "Eine Firewall oder eine Route dieses Computers verweigert den Zugriff"
// Belongs to EPERM, which has 0 as its Windows code in the table, so findSystemError never returns
// this row on Windows.
#define IDS_SYSTEM_NOT_PERMITTED 40308
#define TEXT_SYSTEM_NOT_PERMITTED "Eine Firewall dieses Computers l\344sst die Anfrage nicht zu"
#define IDS_SYSTEM_NO_BUFFERS 40309
#define TEXT_SYSTEM_NO_BUFFERS "Dieser Computer hat keinen Speicher f\374r die Anfrage frei"
#define IDS_SYSTEM_NO_ADDRESS 40310
#define TEXT_SYSTEM_NO_ADDRESS "Dieser Computer hat keine eigene Adresse, von der er senden kann"

/* String table: what to do about a finding, shown after the detail line;
   numbered from 40200 on. */
#define IDS_ADVICE_SILENT_PROBED 40200
// Can be so definite because an SNMPv2c answer proves both the address and the community; the
// version is what is left.
#define TEXT_ADVICE_SILENT_PROBED "Die IP-Adresse und die Community sind richtig: Der Drucker antwortet auf SNMPv2c, nur SNMPv1 ist abgeschaltet. Schalten Sie am Drucker SNMPv1 ein."
// The list is long because an SNMPv1 agent drops a request with a wrong community without a word.
// A wrong community, a blocked port, a sleeping printer and a wrong address therefore all end in
// the same silence.
#define IDS_ADVICE_SILENT 40201
#define TEXT_ADVICE_SILENT "Pr\374fen Sie die IP-Adresse (am Bedienfeld oder auf der Konfigurationsseite des Druckers), ob der Drucker eingeschaltet und im Netz ist, ob SNMP Version 1 mit der Community \042public\042 eingeschaltet ist und ob eine Firewall den UDP-Port 161 sperrt. Ein Drucker im Tiefschlaf antwortet oft erst, wenn er geweckt ist."
// For silence after question 1. The earlier answers rule out the address, the community and the
// version, so the text speaks of a passing state and suggests trying again.
#define IDS_ADVICE_SILENT_LATER 40202
#define TEXT_ADVICE_SILENT_LATER "Der Drucker hat die Fragen davor beantwortet, die IP-Adresse ist also richtig. Vielleicht ist er besch\344ftigt oder eingeschlafen. Pr\374fen Sie erneut."
// A refusal proves a device, not a printer, which is why the second half asks whose address it is.
#define IDS_ADVICE_REFUSED 40203
#define TEXT_ADVICE_REFUSED "Unter der Adresse antwortet ein Ger\344t, aber kein SNMP-Dienst. Schalten Sie am Drucker SNMP Version 1 ein, oder pr\374fen Sie, ob die Adresse die des Druckers ist."
#define IDS_ADVICE_UNREACHABLE 40204
#define TEXT_ADVICE_UNREACHABLE "Pr\374fen Sie die IP-Adresse und das Netz zwischen diesem Computer und dem Drucker (Route, Firewall, VPN), oder fragen Sie Ihre Netzwerkbetreuung."
// The advice about an error goes by the group of the question: this one for question 1, the next
// for 2 and 3, then 4 and 5, then 6 and 7. Each text takes it as settled that the agent answered,
// so none sends the reader back to the address.
#define IDS_ADVICE_ERROR_ENTERPRISES 40205
#define TEXT_ADVICE_ERROR_ENTERPRISES "Der Drucker antwortet, die IP-Adresse ist also richtig. Unter enterprises gibt er dieser Community aber nichts heraus: Erlauben Sie ihr in den SNMP-Einstellungen des Druckers, alles zu lesen."
#define IDS_ADVICE_ERROR_MIBS 40206
#define TEXT_ADVICE_ERROR_MIBS "Der Drucker antwortet, gibt diese MIB aber nicht heraus. Pr\374fen Sie seine SNMP-Einstellungen (MIB lesbar, Printer-MIB eingeschaltet) und seine Firmware; eine neuere kann die MIB mitbringen."
#define IDS_ADVICE_ERROR_PRINTER_MIB 40207
#define TEXT_ADVICE_ERROR_PRINTER_MIB "Der Drucker antwortet, IP-Adresse und SNMP sind also richtig, aber seiner Printer-MIB fehlt diese Angabe. Ohne eine Firmware, die sie mitbringt, kann er nicht mit Quorvex genutzt werden. Fragen Sie den Hersteller nach einer solchen Firmware."
// Speaks of two interfaces because questions 6 and 7 ask for ifPhysAddress.1 and ifPhysAddress.2.
// Asking about a third would make the words in the brackets wrong.
#define IDS_ADVICE_ERROR_INTERFACES 40208
#define TEXT_ADVICE_ERROR_INTERFACES "Der Drucker antwortet, IP-Adresse und SNMP sind also richtig, aber er meldet f\374r seine Schnittstellen keine MAC-Adresse (die erste fehlt oder ist null, eine zweite gibt es nicht). Pr\374fen Sie seine Firmware und seine Netzwerk- und SNMP-Einstellungen, nicht seine Adresse."
// "Outside" is GetNext's way of finding nothing, so it concerns questions 1 to 3, the ones asked
// with GetNext. That leaves two texts here where the error advice has four.
#define IDS_ADVICE_OUTSIDE_ENTERPRISES 40209
#define TEXT_ADVICE_OUTSIDE_ENTERPRISES "Der Drucker antwortet, hat aber unter enterprises keine Angaben. Pr\374fen Sie seine SNMP-Einstellungen (was die Community lesen darf) und seine Firmware."
#define IDS_ADVICE_OUTSIDE_MIBS 40210
#define TEXT_ADVICE_OUTSIDE_MIBS "Dem Drucker fehlt diese MIB. Vielleicht hilft eine neuere Firmware; sonst kann er nicht mit Quorvex genutzt werden."
// Separate from the general text for unreadable replies because the remedy is known: the device
// speaks SNMP, but in another version.
#define IDS_ADVICE_BAD_VERSION 40211
#define TEXT_ADVICE_BAD_VERSION "Die Antwort ist keine SNMPv1-Antwort. Schalten Sie am Drucker SNMP Version 1 ein."
#define IDS_ADVICE_UNDECODABLE 40212
#define TEXT_ADVICE_UNDECODABLE "Die Antwort passt nicht zur Anfrage. Pr\374fen Sie erneut. Bleibt es dabei, antwortet unter der Adresse vielleicht ein anderes Ger\344t, oder die SNMP-Software des Druckers ist fehlerhaft (Firmware aktualisieren)."
// Three texts for an empty value, one for each thing that can be empty. The name is the one the
// user can fill in at the printer; the serial number and the MAC address come from the maker.
#define IDS_ADVICE_EMPTY_NAME 40213
#define TEXT_ADVICE_EMPTY_NAME "Geben Sie dem Drucker in seiner Konfiguration einen Namen und pr\374fen Sie erneut."
#define IDS_ADVICE_EMPTY_SERIAL 40214
#define TEXT_ADVICE_EMPTY_SERIAL "Der Drucker meldet keine Seriennummer. Wenden Sie sich an den Service des Herstellers."
#define IDS_ADVICE_EMPTY_MAC 40215
#define TEXT_ADVICE_EMPTY_MAC "Der Drucker meldet keine MAC-Adresse und kann nicht mit Quorvex genutzt werden. Vielleicht hilft eine neuere Firmware."
#define IDS_ADVICE_ENTERPRISE_ZERO 40216
#define TEXT_ADVICE_ENTERPRISE_ZERO "Der Drucker hat keine eigene Enterprise MIB und kann nicht mit Quorvex genutzt werden."
// Goes with an answer in SNMPv3 alone. Two causes remain and the text gives both remedies, the
// likelier first: another community, or SNMPv1 switched off.
#define IDS_ADVICE_OTHER_COMMUNITY 40218
#define TEXT_ADVICE_OTHER_COMMUNITY "Die IP-Adresse ist richtig: Der Drucker antwortet auf SNMPv3, aber nicht mit dieser Community auf SNMPv1. Meist ist am Drucker eine andere Lese-Community eingestellt: Stellen Sie dort \042public\042 ein. Ist nur SNMPv3 eingeschaltet, schalten Sie SNMPv1 dazu ein."
// The 5 s stand here twice and once more in TEXT_SITE_HELP_TIMEOUT as the usual wait. They are
// plain text, so a change to the usual wait has to be made in each place by hand.
#define IDS_ADVICE_SHORT_WAIT 40219
#define TEXT_ADVICE_SHORT_WAIT "Jeder Versuch hat k\374rzer gewartet als die \374blichen 5 s, die manche Drucker und Netze brauchen. Pr\374fen Sie erneut mit 5 s Wartezeit."
// Rests on two answers together: question 2 found the Host MIB and question 3 found no Printer
// MIB. A missing Printer MIB alone would not tell a switch from a printer with old firmware.
#define IDS_ADVICE_NOT_A_PRINTER 40220
#define TEXT_ADVICE_NOT_A_PRINTER "Das Ger\344t antwortet und hat die Host-MIB, aber keine Printer-MIB: Es ist wahrscheinlich kein Drucker, sondern etwa ein Switch, ein Beamer oder ein Server. Pr\374fen Sie, ob die Adresse die des Druckers ist."
// Offers the IP address as a way out because it needs no DNS server.
#define IDS_ADVICE_UNRESOLVED 40217
#define TEXT_ADVICE_UNRESOLVED "Pr\374fen Sie die Schreibweise des Namens und ob dieser Computer seinen DNS-Server erreicht, oder geben Sie die IP-Adresse ein."

/* String table: a few German words for each result and each kind of finding,
   for the page's summary and the site window's table; a silent finding and an
   unresolved name have their result's words. */
#define IDS_RESULT_WORD_SUITABLE 41100
// The words for the results stand in the order of the failure messages at the top of the file,
// with the passing one put first: 41101 goes with IDS_NO_ANSWER, 41107 with IDS_HOST_NOT_RESOLVED.
#define TEXT_RESULT_WORD_SUITABLE "geeignet"
#define IDS_RESULT_WORD_NO_ANSWER 41101
#define TEXT_RESULT_WORD_NO_ANSWER "keine Antwort"
#define IDS_RESULT_WORD_MIBS_MISSING 41102
#define TEXT_RESULT_WORD_MIBS_MISSING "MIBs fehlen"
#define IDS_RESULT_WORD_NO_PRINTER_NAME 41103
#define TEXT_RESULT_WORD_NO_PRINTER_NAME "kein Druckername"
#define IDS_RESULT_WORD_NO_SERIAL_NUMBER 41104
#define TEXT_RESULT_WORD_NO_SERIAL_NUMBER "keine Seriennummer"
#define IDS_RESULT_WORD_NO_MAC_ADDRESS 41105
#define TEXT_RESULT_WORD_NO_MAC_ADDRESS "keine MAC-Adresse"
#define IDS_RESULT_WORD_NO_ENTERPRISE_MIB 41106
#define TEXT_RESULT_WORD_NO_ENTERPRISE_MIB "keine Enterprise-MIB"
#define IDS_RESULT_WORD_HOST_NOT_RESOLVED 41107
#define TEXT_RESULT_WORD_HOST_NOT_RESOLVED "Name nicht aufgel\366st"
// The kinds are finer than the results. "Port 161 geschlossen" and "nicht erreichbar" can both
// stand behind CHECK_NO_ANSWER, yet call for different action, so a table that showed the result
// alone would hide the difference.
#define IDS_KIND_REFUSED 41111
#define TEXT_KIND_REFUSED "Port 161 geschlossen"
#define IDS_KIND_UNREACHABLE 41112
#define TEXT_KIND_UNREACHABLE "nicht erreichbar"
#define IDS_KIND_ERROR_STATUS 41113
#define TEXT_KIND_ERROR_STATUS "Fehler gemeldet"
#define IDS_KIND_OUTSIDE 41114
#define TEXT_KIND_OUTSIDE "Objekt fehlt"
#define IDS_KIND_UNDECODABLE 41115
#define TEXT_KIND_UNDECODABLE "unlesbare Antwort"
#define IDS_KIND_EMPTY 41116
#define TEXT_KIND_EMPTY "leer"
#define IDS_KIND_ENTERPRISE_ZERO 41117
#define TEXT_KIND_ENTERPRISE_ZERO "Enterprise-Nummer 0"

/* String table: the field help popups. */
#define IDS_HELP_IP_ADDRESS 40042
#define TEXT_HELP_IP_ADDRESS "IP-Adresse des Druckers, der mit Quorvex genutzt werden soll. "
#define IDS_HELP_PRINTER_INFO 40043
#define TEXT_HELP_PRINTER_INFO "Information f\374r den angegebenen Drucker, die von diesem via SNMP geliefert wurde."
#define IDS_HELP_QUERY 40048
// The \n fix the line breaks of the popup. After a rewording they have to be set anew, or the
// lines come out uneven.
#define TEXT_HELP_QUERY "L\366st die Abfrage der Druckerdaten\nvia SNMP aus. Der Drucker muss daf\374r\nbetriebsbereit sein."
#define IDS_HELP_EXIT 40049
#define TEXT_HELP_EXIT "Beendet das Programm. Der Wert f\374r die IP-Adresse geht\nverloren und muss beim n\344chsten Programmstart neu\neingestellt werden."
#define IDS_HELP_RESULT 40050
#define TEXT_HELP_RESULT "Ergebnis der Pr\374fung. Ist das Ergebnis positiv wird es in gr\374ner Schrift angezeigt. Negative Ergebnisse erscheinen in roter Schrift."
#define IDS_HELP_LOGO 40056
// Differs from TEXT_TRADEMARKS by the blank at its end, so one cannot stand in for the other where
// texts are compared exactly.
#define TEXT_HELP_LOGO "Quorvex ist eine eingetragene Marke der Tamber GmbH. "
#define IDS_HELP_DEFAULT 40057
#define TEXT_HELP_DEFAULT "Klicken Sie bitte auf eines der Eingabefelder oder auf eine der Schaltfl\344chen, um Hilfe beim Bedienen des Programms zu erhalten."

/* The dialog template's labels; its caption is TEXT_APP_TITLE. */
#define TEXT_QUERY_BUTTON "&Abfragen"
// The & makes the next letter the access key: Alt+B here, Alt+A for the query button. Two controls
// of one window must not share a letter.
#define TEXT_EXIT_BUTTON "&Beenden"
#define TEXT_IP_ADDRESS_LABEL "IP-Adresse des Druckers:"
#define TEXT_PRINTER_INFO_LABEL "Druckerinformation:"
#define TEXT_RESULT_LABEL "Ergebnis der Pr\374fung:"
#define TEXT_INTRODUCTION "Geben Sie bitte die IP-Adresse Ihres Netzwerksdruckers ein, der mit der Tamber- Edition von Quorvex genutzt werden soll. Der Drucker muss betriebsbereit sein und er muss auf SNMP-Anfragen antworten k\366nnen."
#define TEXT_TITLE "Druckerpr\374fung"

/* The maker's notices, shown in the dialog and in the version resource. */
#define TEXT_COPYRIGHT "\251 2024 Tamber GmbH"
#define TEXT_COMPANY "Tamber GmbH"
// Used in two places, as the heading above says, so a change shows both in the window and in the
// file's properties.
#define TEXT_TRADEMARKS "Quorvex ist eine eingetragene Marke der Tamber GmbH."

/* The version resource's words. */
#define TEXT_PRODUCT_NAME "Quorvex"
#define TEXT_FILE_DESCRIPTION "Quorvex SNMP Testprogramm"
#define TEXT_INTERNAL_NAME "Quorvex SNMP Testprogramm " /* the blank at the end belongs to it */
#define TEXT_COMMENTS "Quorvex Testprogramm f\374r Tamber Edition"

/* The site window, qvxcheck-site.exe: its template's texts, then its string
   table. The verdicts, messages, findings and advice are the dialog's. */
#define TEXT_SITE_ADDRESSES_LABEL "&Adressen (eine je Zeile, auch Bl\366cke und Bereiche):"
// The access keys of this window are A, L, N, S, Z, O, W, V, P, C, E, K, U and B, each used once;
// check a new label against them. On a label for an edit field the key moves the focus to the next
// control in tab order, so label and field must stay neighbours in the template. \205 is the
// ellipsis, one character in code page 1252.
#define TEXT_SITE_OPEN_LIST "&Liste \366ffnen\205"
#define TEXT_SITE_THIS_NETWORK "Dieses &Netzwerk"
#define TEXT_SITE_FIND_PRINTERS "Drucker &suchen"
#define TEXT_SITE_TITLE_LABEL "Be&zeichnung des Standorts:"
#define TEXT_SITE_COMMUNITY_LABEL "C&ommunity:"
#define TEXT_SITE_TIMEOUT_LABEL "&Wartezeit je Versuch (s):"
#define TEXT_SITE_ATTEMPTS_LABEL "&Versuche je Frage:"
#define TEXT_SITE_CHECK "&Pr\374fen"
#define TEXT_SITE_STOP "Abbre&chen"
#define TEXT_SITE_ONLY_NEEDING "Nur Drucker, die &etwas brauchen"
#define TEXT_SITE_COPY "Kennungen &kopieren"
#define TEXT_SITE_SAVE "Speichern &unter\205"
#define TEXT_SITE_EXIT "&Beenden"

#define IDS_SITE_APP_TITLE 41000
#define TEXT_SITE_APP_TITLE "Quorvex Standortpr\374fung"
/* The progress line; %1 checked, %2 of all, %3 the time. */
#define IDS_SITE_PROGRESS 41001
// %1!u! takes an unsigned number, a plain %1 a string. This is the notation of FormatMessage,
// which trusts the text: if the format and the type of the value do not match, a number is read as
// a pointer.
#define TEXT_SITE_PROGRESS "%1!u! von %2!u! gepr\374ft"
#define IDS_SITE_PROGRESS_SECONDS 41002
#define TEXT_SITE_PROGRESS_SECONDS "%1!u! von %2!u! gepr\374ft, noch etwa %3!u! s"
// Takes the same three values as the seconds text, but with the remaining time in minutes. The
// caller has to convert it, because the unit is part of the text.
#define IDS_SITE_PROGRESS_MINUTES 41003
#define TEXT_SITE_PROGRESS_MINUTES "%1!u! von %2!u! gepr\374ft, noch etwa %3!u! min"
#define IDS_SITE_PROGRESS_DONE 41004
// Here %3 is the time the check took, not the time left as in the two texts above.
#define TEXT_SITE_PROGRESS_DONE "%1!u! von %2!u! gepr\374ft in %3!u! s"
#define IDS_SITE_PROGRESS_STOPPED 41005
#define TEXT_SITE_PROGRESS_STOPPED "Abgebrochen: %1!u! von %2!u! gepr\374ft, der Rest nicht gepr\374ft"
/* The table's columns. */
#define IDS_SITE_COLUMN_ADDRESS 41010
#define TEXT_SITE_COLUMN_ADDRESS "Adresse"
#define IDS_SITE_COLUMN_LABEL 41011
#define TEXT_SITE_COLUMN_LABEL "Bezeichnung"
#define IDS_SITE_COLUMN_RESULT 41012
#define TEXT_SITE_COLUMN_RESULT "Ergebnis"
#define IDS_SITE_COLUMN_MAKER 41013
#define TEXT_SITE_COLUMN_MAKER "Hersteller"
#define IDS_SITE_COLUMN_NAME 41014
#define TEXT_SITE_COLUMN_NAME "Druckername"
#define IDS_SITE_COLUMN_SERIAL 41015
#define TEXT_SITE_COLUMN_SERIAL "Seriennummer"
#define IDS_SITE_COLUMN_FINDING 41016
#define TEXT_SITE_COLUMN_FINDING "Befund"
#define IDS_SITE_COLUMN_ADVICE 41017
#define TEXT_SITE_COLUMN_ADVICE "Was tun"
/* A row's words. */
#define IDS_SITE_UNSUITABLE 41020
// The window's own word for a printer that fails; its counterpart "geeignet" is among the result
// words, IDS_RESULT_WORD_SUITABLE.
#define TEXT_SITE_UNSUITABLE "nicht geeignet"
#define IDS_SITE_NOT_CHECKED 41021
#define TEXT_SITE_NOT_CHECKED "nicht gepr\374ft"
#define IDS_SITE_PENDING 41022
#define TEXT_SITE_PENDING "wird gepr\374ft\205"
// Joins a short word and the number of the question: "Objekt fehlt" and 3 give "Objekt fehlt
// (Frage 3)".
#define IDS_SITE_FINDING_AT 41023
#define TEXT_SITE_FINDING_AT "%1 (Frage %2!d!)"
/* A name with the address it resolved to, a maker with its number. */
#define IDS_SITE_WITH_DETAIL 41024
#define TEXT_SITE_WITH_DETAIL "%1 (%2)"
/* Below the table: the selected row, and the summary. */
#define IDS_SITE_DETAIL_NOT_CHECKED 41030
// Differs from the pending text below in what the reader has to do: after a stop nothing more will
// come, so the check must be started again; a pending row fills by itself.
#define TEXT_SITE_DETAIL_NOT_CHECKED "Die Pr\374fung wurde abgebrochen, bevor diese Adresse gepr\374ft war. Pr\374fen Sie erneut."
#define IDS_SITE_DETAIL_PENDING 41031
#define TEXT_SITE_DETAIL_PENDING "Diese Adresse wird noch gepr\374ft."
#define IDS_SITE_SUMMARY 41032
// The summary line is put together from this start and one part for each count: 12 addresses, of
// them 9 suitable, begin as "12 Adressen: 9 geeignet". The parts and the hidden count bring their
// own blank at the front, so this text must not end in one.
#define TEXT_SITE_SUMMARY "%1!u! Adressen:"
#define IDS_SITE_SUMMARY_PART 41033
#define TEXT_SITE_SUMMARY_PART " %1!u! %2"
// A word for %2 of the part above: 2 addresses still to be checked give " 2 noch offen".
#define IDS_SITE_SUMMARY_OPEN 41039
#define TEXT_SITE_SUMMARY_OPEN "noch offen"
#define IDS_SITE_SUMMARY_HIDDEN 41034
#define TEXT_SITE_SUMMARY_HIDDEN " (%1!u! ausgeblendet)"
/* What the buttons put into the address field, told in the summary line. */
#define IDS_SITE_NETWORKS_TAKEN 41035
#define TEXT_SITE_NETWORKS_TAKEN "Dieses Netzwerk: %1 eingetragen."
// Mixes both kinds: %1 is a number, %2 a string with the networks. Swapping them in a rewording is
// allowed, since the numbers and not the places decide, as long as !u! stays with %1.
#define IDS_SITE_AGENTS_FOUND 41036
#define TEXT_SITE_AGENTS_FOUND "Drucker suchen: %1!u! Ger\344te haben in %2 geantwortet und sind eingetragen."
// Quotes the label of TEXT_SITE_THIS_NETWORK, without its &; renaming that button means changing
// this text and TEXT_SITE_HELP_FIND_PRINTERS too. \204 and \223 are the opening and closing German
// quotation marks.
#define IDS_SITE_NO_AGENT_FOUND 41037
#define TEXT_SITE_NO_AGENT_FOUND "Drucker suchen: In %1 hat kein Ger\344t geantwortet. Ger\344te, die nicht auf Broadcasts antworten, findet \204Dieses Netzwerk\223."
#define IDS_SITE_SEARCHING 41038
#define TEXT_SITE_SEARCHING "Drucker suchen: Die Ger\344te in %1 werden gefragt\205"
/* File dialogs: pairs of a name and a pattern, each ended by |. */
#define IDS_SITE_OPEN_FILTER 41040
// Within one pattern a semicolon separates the endings. The last | counts as much as the others:
// it closes the final pair.
#define TEXT_SITE_OPEN_FILTER "Adresslisten (*.txt, *.csv)|*.txt;*.csv|Alle Dateien (*.*)|*.*|"
// The order matters: the file dialog reports the chosen filter by its place, counted from 1, so 1
// is CSV and 2 the web page.
#define IDS_SITE_SAVE_FILTER 41041
#define TEXT_SITE_SAVE_FILTER "CSV f\374r Excel (*.csv)|*.csv|Webseite (*.html)|*.html|"
/* Messages, in a box under the window's title. */
#define IDS_SITE_ERROR_WHERE_FIELD 41050
// The start of a message, ended by a colon and a blank; the reason from the texts below follows
// directly: "Adressen, Zeile 4: Ein ...". The next text does the same for a list file, with the
// file as %1 and the line as %2.
#define TEXT_SITE_ERROR_WHERE_FIELD "Adressen, Zeile %1!d!: "
#define IDS_SITE_ERROR_WHERE_FILE 41051
#define TEXT_SITE_ERROR_WHERE_FILE "%1, Zeile %2!d!: "
#define IDS_SITE_ERROR_NOT_AN_ADDRESS 41052
#define TEXT_SITE_ERROR_NOT_AN_ADDRESS "\204%1\223 ist keine IP-Adresse, kein Block, kein Bereich und kein Name."
// 127 is ADDRESS_TEXT_CAPACITY in check/printer_check.h less the closing zero. The number is
// written out here, so the two have to be changed together.
#define IDS_SITE_ERROR_TOO_LONG 41053
#define TEXT_SITE_ERROR_TOO_LONG "Die Adresse ist l\344nger als 127 Zeichen."
#define IDS_SITE_ERROR_STRAY_CHARACTER 41054
#define TEXT_SITE_ERROR_STRAY_CHARACTER "\204%1\223 enth\344lt das Zeichen %2, das in keiner Adresse vorkommt."
#define IDS_SITE_ERROR_IPV6 41055
#define TEXT_SITE_ERROR_IPV6 "\204%1\223 ist eine IPv6-Adresse; Drucker werden \374ber IPv4 gefragt."
#define IDS_SITE_ERROR_WITH_PORT 41056
#define TEXT_SITE_ERROR_WITH_PORT "\204%1\223 nennt einen Port; gefragt wird immer am UDP-Port 161."
#define IDS_SITE_ERROR_BAD_BLOCK 41057
#define TEXT_SITE_ERROR_BAD_BLOCK "\204%1\223 ist kein g\374ltiger Block (etwa 10.0.0.0/24)."
// A /16 spans 2 to the power of 16, that is 65,536 addresses, the same figure as in
// TEXT_SITE_ERROR_OVER_LIMIT. A /15 would span 131,072 and exceed the limit alone.
#define IDS_SITE_ERROR_SHORT_PREFIX 41058
#define TEXT_SITE_ERROR_SHORT_PREFIX "\204%1\223 ist gr\366\337er als ein Block /16; teilen Sie ihn auf."
#define IDS_SITE_ERROR_BAD_RANGE 41059
#define TEXT_SITE_ERROR_BAD_RANGE "\204%1\223 ist kein g\374ltiger Bereich (etwa 10.0.0.20-60)."
#define IDS_SITE_ERROR_REVERSED_RANGE 41060
#define TEXT_SITE_ERROR_REVERSED_RANGE "Im Bereich \204%1\223 liegt das Ende vor dem Anfang."
// Concerns the sum, not the one entry: %1 is the entry with which the total passes the limit, and
// it can be small itself. The point in 65.536 is the German thousands separator.
#define IDS_SITE_ERROR_OVER_LIMIT 41061
#define TEXT_SITE_ERROR_OVER_LIMIT "Mit \204%1\223 sind es mehr als 65.536 Adressen; pr\374fen Sie in mehreren Teilen."
#define IDS_SITE_ERROR_BAD_LINE 41062
#define TEXT_SITE_ERROR_BAD_LINE "Die Zeile ist kein lesbarer Text. Speichern Sie die Liste als Text oder CSV."
#define IDS_SITE_ERROR_OPEN_QUOTE 41074
#define TEXT_SITE_ERROR_OPEN_QUOTE "Ein Anf\374hrungszeichen ist bis zum Ende nicht geschlossen."
// Two addresses side by side in a table would otherwise read as an address and its label, and the
// second printer would go unchecked without a word.
#define IDS_SITE_ERROR_ADDRESS_AS_LABEL 41075
#define TEXT_SITE_ERROR_ADDRESS_AS_LABEL "Die zweite Spalte, \204%1\223, beginnt mit einer Adresse; geben Sie jeder Adresse eine eigene Zeile."
#define IDS_SITE_ERROR_NO_ADDRESS 41063
#define TEXT_SITE_ERROR_NO_ADDRESS "Bitte geben Sie mindestens eine Adresse ein."
#define IDS_SITE_ERROR_FIELD_FULL 41064
#define TEXT_SITE_ERROR_FIELD_FULL "Die Adressen passen nicht mehr in das Feld. Pr\374fen Sie in mehreren Teilen."
#define IDS_SITE_ERROR_OPEN_LIST 41065
#define TEXT_SITE_ERROR_OPEN_LIST "Die Liste %1 kann nicht gelesen werden."
// The limits stand here and in TEXT_SITE_HELP_TIMEOUT, with a German decimal comma: 0,1 is a tenth
// of a second. Those for the attempts, 1 to 10, are likewise repeated in TEXT_SITE_HELP_ATTEMPTS.
#define IDS_SITE_ERROR_TIMEOUT 41066
#define TEXT_SITE_ERROR_TIMEOUT "Die Wartezeit ist eine Zahl von 0,1 bis 60 Sekunden, nicht \204%1\223."
#define IDS_SITE_ERROR_ATTEMPTS 41067
#define TEXT_SITE_ERROR_ATTEMPTS "Die Versuche sind eine ganze Zahl von 1 bis 10, nicht \204%1\223."
// Two limits in one message, the length of a community and their number, and unlike its neighbours
// it does not quote the input. The help text promises that the community is not displayed, so the
// message must not repeat it.
#define IDS_SITE_ERROR_COMMUNITY 41068
#define TEXT_SITE_ERROR_COMMUNITY "Eine Community hat h\366chstens 32 Zeichen, und es sind h\366chstens 16."
#define IDS_SITE_ERROR_NO_THREAD 41069
#define TEXT_SITE_ERROR_NO_THREAD "Die Pr\374fung kann nicht gestartet werden: Windows startet keinen weiteren Thread."
#define IDS_SITE_ERROR_SAVE 41070
#define TEXT_SITE_ERROR_SAVE "Die Datei %1 kann nicht geschrieben werden."
// The last sentence tells the user that no device was asked. Without it, the message could be
// taken for a search that found nothing.
#define IDS_SITE_ERROR_NO_NETWORK 41071
#define TEXT_SITE_ERROR_NO_NETWORK "Dieser Computer hat au\337er Loopback kein Netzwerk, das verbunden ist. Es wurde nichts gesendet."
#define IDS_SITE_ERROR_NO_BROADCAST 41072
#define TEXT_SITE_ERROR_NO_BROADCAST "Die Frage an alle Ger\344te des Netzwerks kann nicht gesendet werden."
#define IDS_SITE_NOTHING_TO_COPY 41073
#define TEXT_SITE_NOTHING_TO_COPY "Es gibt noch keinen geeigneten Drucker, dessen Kennung kopiert werden kann."
/* Field help, as the dialog's: a popup, or a box where the system shows none. */
#define IDS_SITE_HELP_ADDRESSES 41080
// Describes the accepted forms by example, so it has to follow any change in what the address
// field reads: single addresses, blocks, ranges, names, a second column and # for the label.
#define TEXT_SITE_HELP_ADDRESSES "Die Adressen der Drucker, eine je Zeile oder durch Leerzeichen getrennt: IP-Adressen (10.0.0.5), Bl\366cke (10.0.0.0/24), Bereiche (10.0.0.20-60) und Namen. Aus Excel eingef\374gt: die Adresse, daneben die Bezeichnung. Nach # steht eine Bezeichnung."
#define IDS_SITE_HELP_OPEN_LIST 41081
#define TEXT_SITE_HELP_OPEN_LIST "Tr\344gt die Adressen einer Liste in das Feld ein: eine Textdatei mit einer Adresse je Zeile oder eine CSV-Datei aus Excel (erste Spalte die Adresse, zweite die Bezeichnung)."
#define IDS_SITE_HELP_THIS_NETWORK 41082
#define TEXT_SITE_HELP_THIS_NETWORK "Tr\344gt die Netzwerke ein, mit denen dieser Computer direkt verbunden ist (jede Adresse au\337er der eigenen)."
// The broadcast takes one wait for the whole network, where asking each address takes far longer,
// but it misses devices that ignore broadcasts. The text therefore names the other button as the
// thorough way.
#define IDS_SITE_HELP_FIND_PRINTERS 41083
#define TEXT_SITE_HELP_FIND_PRINTERS "Fragt alle Ger\344te dieser Netzwerke auf einmal (Broadcast) und tr\344gt die ein, die antworten. Das dauert eine Wartezeit. Ger\344te, die nicht auf Broadcasts antworten, findet nur \204Dieses Netzwerk\223."
#define IDS_SITE_HELP_TITLE 41084
#define TEXT_SITE_HELP_TITLE "Kunde, Standort oder Auftrag: steht \374ber den gespeicherten Ergebnissen."
// A promise to the user: code that shows, saves or logs the community would make this text untrue.
#define IDS_SITE_HELP_COMMUNITY 41085
#define TEXT_SITE_HELP_COMMUNITY "Die Lese-Community der Drucker, wenn sie nicht \204public\223 ist; mehrere durch Leerzeichen getrennt. Sie wird nicht angezeigt und nirgends gespeichert."
#define IDS_SITE_HELP_TIMEOUT 41086
#define TEXT_SITE_HELP_TIMEOUT "Wie lange jeder Versuch auf die Antwort wartet, in Sekunden (0,1 bis 60). \334blich sind 5."
#define IDS_SITE_HELP_ATTEMPTS 41087
#define TEXT_SITE_HELP_ATTEMPTS "Wie oft jede Frage gestellt wird, bis der Drucker antwortet (1 bis 10). \334blich sind 3."
#define IDS_SITE_HELP_CHECK 41088
#define TEXT_SITE_HELP_CHECK "Pr\374ft alle Adressen. Die Tabelle f\374llt sich, w\344hrend die Pr\374fung l\344uft."
#define IDS_SITE_HELP_STOP 41089
#define TEXT_SITE_HELP_STOP "Bricht die Pr\374fung ab. Was schon gepr\374ft ist, bleibt; der Rest hei\337t \204nicht gepr\374ft\223."
#define IDS_SITE_HELP_TABLE 41090
#define TEXT_SITE_HELP_TABLE "Ein Drucker je Zeile, in der Reihenfolge der Adressen. Ein Klick auf eine Spalten\374berschrift sortiert nach ihr."
// The two halves treat silence differently. A silent address from a block or range is hidden,
// because most such addresses have no printer; one entered singly is not named here, since a
// printer was expected there.
#define IDS_SITE_HELP_ONLY_NEEDING 41091
#define TEXT_SITE_HELP_ONLY_NEEDING "Blendet die geeigneten Drucker aus und die Adressen aus Bl\366cken und Bereichen, unter denen kein SNMP-Ger\344t antwortet."
#define IDS_SITE_HELP_SUMMARY 41092
#define TEXT_SITE_HELP_SUMMARY "Wie viele Adressen welches Ergebnis haben."
#define IDS_SITE_HELP_DETAIL 41093
#define TEXT_SITE_HELP_DETAIL "Was die Pr\374fung der gew\344hlten Zeile ergeben hat und was zu tun ist."
// The selection decides: with suitable printers selected, just theirs are copied; with nothing
// selected, those of all suitable printers. TEXT_SITE_NOTHING_TO_COPY is the message when there is
// none.
#define IDS_SITE_HELP_COPY 41094
#define TEXT_SITE_HELP_COPY "Kopiert die Kennungen der gew\344hlten Drucker, eine je Zeile, in die Zwischenablage; ist keiner gew\344hlt, die aller geeigneten."
#define IDS_SITE_HELP_SAVE 41095
#define TEXT_SITE_HELP_SAVE "Speichert alle Ergebnisse: als CSV f\374r Excel oder als Webseite zum Drucken und Weitergeben."
#define IDS_SITE_HELP_EXIT 41096
#define TEXT_SITE_HELP_EXIT "Beendet das Programm. Ungespeicherte Ergebnisse gehen verloren."
// For a click on a part of the window that has no help text of its own, as TEXT_HELP_DEFAULT is in
// the dialog.
#define IDS_SITE_HELP_DEFAULT 41097
#define TEXT_SITE_HELP_DEFAULT "Klicken Sie bitte auf eines der Felder oder auf eine der Schaltfl\344chen, um Hilfe zu erhalten."

#endif
