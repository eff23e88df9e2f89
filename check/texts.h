/* The program's texts, in code page 1252 (octal escapes keep this file ASCII).
   Each stands here once, read by the resource script, the console program and
   the window tests: macros only. A string resource's number stands beside its
   text, as the string table pairs them; the template's, the controls' and the
   icons' numbers are in ui/resource.h. */
#ifndef QVX_TEXTS_H
#define QVX_TEXTS_H

/* String table: the title, the verdicts and the failure messages. */
#define IDS_APP_TITLE 40036
#define TEXT_APP_TITLE "Quorvex Druckerpr\374fung"
#define IDS_VERDICT_UNSUITABLE 40037
#define TEXT_VERDICT_UNSUITABLE "Der Drucker kann leider nicht verwendet werden!"
#define IDS_VERDICT_SUITABLE 40038
#define TEXT_VERDICT_SUITABLE "Der Drucker kann f\374r Quorvex verwendet werden!"
#define IDS_NO_ANSWER 40039
#define TEXT_NO_ANSWER "Der Drucker antwortet nicht. Entweder die IP-Adresse ist nicht korrekt, der Drucker unterst\374tzt kein SNMP oder SNMP ist abgeschaltet."
#define IDS_MIBS_MISSING 40040
#define TEXT_MIBS_MISSING "Der Drucker muss die Printer-MIB und die Host-MIB unterst\374tzen. Diesem Drucker fehlt jedoch die Unterst\374tzung. Er kann nicht mit Quorvex betrieben werden."
#define IDS_NO_PRINTER_NAME 40001
#define TEXT_NO_PRINTER_NAME "Der Name des Druckers kann nicht ermittelt werden oder derName  ist aktuell nicht konfiguriert worden.."
#define IDS_NO_SERIAL_NUMBER 40002
#define TEXT_NO_SERIAL_NUMBER "Die Seriennummer des Druckers kann nicht ermittelt werden."
#define IDS_NO_MAC_ADDRESS 40003
#define TEXT_NO_MAC_ADDRESS "Die MAC-Adresse des Druckers kann nicht ermittelt werden."
#define IDS_NO_ENTERPRISE_MIB 40004
#define TEXT_NO_ENTERPRISE_MIB "Der Drucker unterst\374tzt keine eigene Enterprise MIB."
#define IDS_HOST_NOT_RESOLVED 40005
#define TEXT_HOST_NOT_RESOLVED "Der DNS-Name des Druckers kann nicht aufgel\366st werden."

/* String table: an address the dialog does not check at all. */
#define IDS_ADDRESS_INCOMPLETE 40006
#define TEXT_ADDRESS_INCOMPLETE "Bitte geben Sie alle vier Zahlen der IP-Adresse ein."
#define IDS_ADDRESS_STRAY_CHARACTER 40007
#define TEXT_ADDRESS_STRAY_CHARACTER "Die Adresse enth\344lt das Zeichen %1, das in keiner Adresse vorkommt."

/* String table: the detail line under a failure message, which says what the
   check found. %1 to %3 stand for the values the check fills in. */
#define IDS_DETAIL 40070
#define TEXT_DETAIL "Einzelheiten: %1"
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
#define TEXT_FINDING_SILENT_ONCE "Keine Antwort nach einem Versuch mit %2 s Wartezeit."
#define IDS_FINDING_REFUSED 40081
#define TEXT_FINDING_REFUSED "Unter dieser Adresse nimmt kein SNMP-Dienst Anfragen an (Port 161 ist geschlossen)."
#define IDS_FINDING_NET_UNREACHABLE 40082
#define TEXT_FINDING_NET_UNREACHABLE "Das Netzwerk des Druckers ist nicht erreichbar: %1."
#define IDS_FINDING_HOST_UNREACHABLE 40083
#define TEXT_FINDING_HOST_UNREACHABLE "Der Drucker ist im Netzwerk nicht erreichbar: %1."
#define IDS_FINDING_NOT_SENT 40084
#define TEXT_FINDING_NOT_SENT "Die Anfrage kann nicht gesendet werden: %1."
#define IDS_FINDING_PROHIBITED 40098
#define TEXT_FINDING_PROHIBITED "Ein Filter im Netzwerk weist die Anfrage ab (ICMP: Kommunikation administrativ untersagt)."
#define IDS_FINDING_NET_PROHIBITED 40099
#define TEXT_FINDING_NET_PROHIBITED "Der Zugang zum Netzwerk des Druckers ist gesperrt (ICMP: Netzwerk administrativ untersagt)."
#define IDS_FINDING_HOST_PROHIBITED 40100
#define TEXT_FINDING_HOST_PROHIBITED "Der Zugang zum Drucker ist gesperrt (ICMP: Host administrativ untersagt)."
#define IDS_FINDING_FRAGMENTATION_NEEDED 40101
#define TEXT_FINDING_FRAGMENTATION_NEEDED "Die Anfrage ist f\374r eine Verbindung auf dem Weg zu gro\337 (ICMP: Fragmentierung n\366tig)."
#define IDS_FINDING_BLACKHOLE_ROUTE 40102
#define TEXT_FINDING_BLACKHOLE_ROUTE "Eine Route dieses Computers verwirft alle Anfragen an diese Adresse (Blackhole-Route)."
#define IDS_FINDING_PROHIBIT_ROUTE 40103
#define TEXT_FINDING_PROHIBIT_ROUTE "Eine Route dieses Computers verbietet Anfragen an diese Adresse (Prohibit-Route)."
#define IDS_FINDING_NO_SUCH_NAME 40085
#define TEXT_FINDING_NO_SUCH_NAME "Der Drucker kennt dieses Objekt nicht (noSuchName)."
#define IDS_FINDING_ERROR_STATUS 40086
#define TEXT_FINDING_ERROR_STATUS "Der Drucker meldet den Fehler %1 (Index %2)."
#define IDS_FINDING_OUTSIDE 40087
#define TEXT_FINDING_OUTSIDE "Der Drucker hat in diesem Zweig kein Objekt (das n\344chste ist %1)."
#define IDS_FINDING_NOTHING_NAMED 40088
#define TEXT_FINDING_NOTHING_NAMED "Der Drucker hat in diesem Zweig kein Objekt."
#define IDS_FINDING_UNDECODABLE 40089
#define TEXT_FINDING_UNDECODABLE "Die Antwort des Druckers ist fehlerhaft (%1)."
/* What in a reply did not decode, for %1 of the line above. */
#define IDS_REPLY_BAD_MESSAGE 40110
#define TEXT_REPLY_BAD_MESSAGE "keine SNMP-Nachricht"
#define IDS_REPLY_BAD_VERSION 40111
#define TEXT_REPLY_BAD_VERSION "nicht SNMP Version 1"
#define IDS_REPLY_BAD_COMMUNITY 40112
#define TEXT_REPLY_BAD_COMMUNITY "ung\374ltige Community"
#define IDS_REPLY_NOT_GET_RESPONSE 40113
#define TEXT_REPLY_NOT_GET_RESPONSE "keine GetResponse-Nachricht"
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
#define IDS_FINDING_EMPTY 40090
#define TEXT_FINDING_EMPTY "Der Drucker liefert einen leeren Wert."
#define IDS_FINDING_ENTERPRISE_ZERO 40091
#define TEXT_FINDING_ENTERPRISE_ZERO "Das erste Objekt unter enterprises tr\344gt die Herstellernummer 0."
#define IDS_FINDING_NO_SUCH_HOST 40092
#define TEXT_FINDING_NO_SUCH_HOST "Der DNS-Server kennt diesen Namen nicht."
#define IDS_FINDING_RESOLVER_UNREACHABLE 40093
#define TEXT_FINDING_RESOLVER_UNREACHABLE "Der DNS-Server ist nicht erreichbar."
/* After a silent question 1, what the probes in SNMPv2c and SNMPv3 found. The
   dialog always asks with "public". */
#define IDS_FINDING_PROBES_UNANSWERED 40094
#define TEXT_FINDING_PROBES_UNANSWERED "Auch auf SNMPv2c und SNMPv3 antwortet der Drucker nicht."
#define IDS_FINDING_PROBES_V2C 40095
#define TEXT_FINDING_PROBES_V2C "Der Drucker antwortet auf SNMPv2c, aber nicht auf SNMPv1. Schalten Sie am Drucker SNMPv1 ein."
#define IDS_FINDING_PROBES_V3 40096
#define TEXT_FINDING_PROBES_V3 "Der Drucker antwortet auf SNMPv3, aber nicht auf SNMPv1 mit der Community \042public\042. Schalten Sie am Drucker SNMPv1 mit der Lese-Community \042public\042 ein."
#define IDS_FINDING_PROBES_V2C_AND_V3 40097
#define TEXT_FINDING_PROBES_V2C_AND_V3 "Der Drucker antwortet auf SNMPv2c und SNMPv3, aber nicht auf SNMPv1. Schalten Sie am Drucker SNMPv1 ein."
/* The probes could not go: this computer had no room to send them. */
#define IDS_FINDING_PROBES_UNSENT 40400
#define TEXT_FINDING_PROBES_UNSENT "Ob der Drucker auf SNMPv2c oder SNMPv3 antwortet, lie\337 sich nicht pr\374fen: Dieser Computer konnte die Anfragen daf\374r nicht senden."
/* A router reported the printer unreachable while the question went
   unanswered; %5 is the router's address. */
#define IDS_FINDING_ROUTER_HOST_UNREACHABLE 40401
#define TEXT_FINDING_ROUTER_HOST_UNREACHABLE "Der Router %5 meldet, dass er den Drucker nicht erreicht."
#define IDS_FINDING_ROUTER_NET_UNREACHABLE 40402
#define TEXT_FINDING_ROUTER_NET_UNREACHABLE "Der Router %5 meldet, dass er das Netzwerk des Druckers nicht erreicht."
/* ICMP protocol unreachable: the printer's system takes no UDP. */
#define IDS_FINDING_PROTOCOL_UNREACHABLE 40403
#define TEXT_FINDING_PROTOCOL_UNREACHABLE "Das Ger\344t unter dieser Adresse nimmt kein UDP an, also auch kein SNMP: %1."

/* String table: a system's error code in words, for %1 of the three lines
   above; numbered from 40300 on. %1 is the words, %2 the code. */
#define IDS_SYSTEM_ERROR 40300
#define TEXT_SYSTEM_ERROR "%1 (Fehler %2)"
#define IDS_SYSTEM_ERROR_UNNAMED 40301
#define TEXT_SYSTEM_ERROR_UNNAMED "Fehler %2"
#define IDS_SYSTEM_NET_UNREACHABLE 40302
#define TEXT_SYSTEM_NET_UNREACHABLE "Dieser Computer hat keine Route in dieses Netzwerk"
#define IDS_SYSTEM_NET_DOWN 40303
#define TEXT_SYSTEM_NET_DOWN "Die Netzwerkverbindung dieses Computers ist getrennt"
#define IDS_SYSTEM_NET_RESET 40304
#define TEXT_SYSTEM_NET_RESET "Die Lebensdauer (TTL) der Anfrage ist unterwegs abgelaufen"
#define IDS_SYSTEM_HOST_UNREACHABLE 40305
#define TEXT_SYSTEM_HOST_UNREACHABLE "Es gibt keine Route zum Drucker"
#define IDS_SYSTEM_HOST_DOWN 40306
#define TEXT_SYSTEM_HOST_DOWN "Der Drucker ist ausgeschaltet oder nicht im Netz"
#define IDS_SYSTEM_ACCESS_DENIED 40307
#define TEXT_SYSTEM_ACCESS_DENIED "Eine Firewall oder eine Route dieses Computers verweigert den Zugriff"
#define IDS_SYSTEM_NOT_PERMITTED 40308
#define TEXT_SYSTEM_NOT_PERMITTED "Eine Firewall dieses Computers l\344sst die Anfrage nicht zu"
#define IDS_SYSTEM_NO_BUFFERS 40309
#define TEXT_SYSTEM_NO_BUFFERS "Dieser Computer hat keinen Speicher f\374r die Anfrage frei"
#define IDS_SYSTEM_NO_ADDRESS 40310
#define TEXT_SYSTEM_NO_ADDRESS "Dieser Computer hat keine eigene Adresse, von der er senden kann"

/* String table: what to do about a finding, shown after the detail line;
   numbered from 40200 on. */
#define IDS_ADVICE_SILENT_PROBED 40200
#define TEXT_ADVICE_SILENT_PROBED "Die IP-Adresse und die Community sind richtig: Der Drucker antwortet auf SNMPv2c, nur SNMPv1 ist abgeschaltet. Schalten Sie am Drucker SNMPv1 ein."
#define IDS_ADVICE_SILENT 40201
#define TEXT_ADVICE_SILENT "Pr\374fen Sie die IP-Adresse (am Bedienfeld oder auf der Konfigurationsseite des Druckers), ob der Drucker eingeschaltet und im Netz ist, ob SNMP Version 1 mit der Community \042public\042 eingeschaltet ist und ob eine Firewall den UDP-Port 161 sperrt. Ein Drucker im Tiefschlaf antwortet oft erst, wenn er geweckt ist."
#define IDS_ADVICE_SILENT_LATER 40202
#define TEXT_ADVICE_SILENT_LATER "Der Drucker hat die Fragen davor beantwortet, die IP-Adresse ist also richtig. Vielleicht ist er besch\344ftigt oder eingeschlafen. Pr\374fen Sie erneut."
#define IDS_ADVICE_REFUSED 40203
#define TEXT_ADVICE_REFUSED "Unter der Adresse antwortet ein Ger\344t, aber kein SNMP-Dienst. Schalten Sie am Drucker SNMP Version 1 ein, oder pr\374fen Sie, ob die Adresse die des Druckers ist."
#define IDS_ADVICE_UNREACHABLE 40204
#define TEXT_ADVICE_UNREACHABLE "Pr\374fen Sie die IP-Adresse und das Netz zwischen diesem Computer und dem Drucker (Route, Firewall, VPN), oder fragen Sie Ihre Netzwerkbetreuung."
#define IDS_ADVICE_ERROR_ENTERPRISES 40205
#define TEXT_ADVICE_ERROR_ENTERPRISES "Der Drucker antwortet, die IP-Adresse ist also richtig. Unter enterprises gibt er dieser Community aber nichts heraus: Erlauben Sie ihr in den SNMP-Einstellungen des Druckers, alles zu lesen."
#define IDS_ADVICE_ERROR_MIBS 40206
#define TEXT_ADVICE_ERROR_MIBS "Der Drucker antwortet, gibt diese MIB aber nicht heraus. Pr\374fen Sie seine SNMP-Einstellungen (MIB lesbar, Printer-MIB eingeschaltet) und seine Firmware; eine neuere kann die MIB mitbringen."
#define IDS_ADVICE_ERROR_PRINTER_MIB 40207
#define TEXT_ADVICE_ERROR_PRINTER_MIB "Der Drucker antwortet, IP-Adresse und SNMP sind also richtig, aber seiner Printer-MIB fehlt diese Angabe. Ohne eine Firmware, die sie mitbringt, kann er nicht mit Quorvex genutzt werden. Fragen Sie den Hersteller nach einer solchen Firmware."
#define IDS_ADVICE_ERROR_INTERFACES 40208
#define TEXT_ADVICE_ERROR_INTERFACES "Der Drucker antwortet, IP-Adresse und SNMP sind also richtig, aber er meldet f\374r seine Schnittstellen keine MAC-Adresse (die erste fehlt oder ist null, eine zweite gibt es nicht). Pr\374fen Sie seine Firmware und seine Netzwerk- und SNMP-Einstellungen, nicht seine Adresse."
#define IDS_ADVICE_OUTSIDE_ENTERPRISES 40209
#define TEXT_ADVICE_OUTSIDE_ENTERPRISES "Der Drucker antwortet, hat aber unter enterprises keine Angaben. Pr\374fen Sie seine SNMP-Einstellungen (was die Community lesen darf) und seine Firmware."
#define IDS_ADVICE_OUTSIDE_MIBS 40210
#define TEXT_ADVICE_OUTSIDE_MIBS "Dem Drucker fehlt diese MIB. Vielleicht hilft eine neuere Firmware; sonst kann er nicht mit Quorvex genutzt werden."
#define IDS_ADVICE_BAD_VERSION 40211
#define TEXT_ADVICE_BAD_VERSION "Die Antwort ist keine SNMPv1-Antwort. Schalten Sie am Drucker SNMP Version 1 ein."
#define IDS_ADVICE_UNDECODABLE 40212
#define TEXT_ADVICE_UNDECODABLE "Die Antwort passt nicht zur Anfrage. Pr\374fen Sie erneut. Bleibt es dabei, antwortet unter der Adresse vielleicht ein anderes Ger\344t, oder die SNMP-Software des Druckers ist fehlerhaft (Firmware aktualisieren)."
#define IDS_ADVICE_EMPTY_NAME 40213
#define TEXT_ADVICE_EMPTY_NAME "Geben Sie dem Drucker in seiner Konfiguration einen Namen und pr\374fen Sie erneut."
#define IDS_ADVICE_EMPTY_SERIAL 40214
#define TEXT_ADVICE_EMPTY_SERIAL "Der Drucker meldet keine Seriennummer. Wenden Sie sich an den Service des Herstellers."
#define IDS_ADVICE_EMPTY_MAC 40215
#define TEXT_ADVICE_EMPTY_MAC "Der Drucker meldet keine MAC-Adresse und kann nicht mit Quorvex genutzt werden. Vielleicht hilft eine neuere Firmware."
#define IDS_ADVICE_ENTERPRISE_ZERO 40216
#define TEXT_ADVICE_ENTERPRISE_ZERO "Der Drucker hat keine eigene Enterprise MIB und kann nicht mit Quorvex genutzt werden."
#define IDS_ADVICE_OTHER_COMMUNITY 40218
#define TEXT_ADVICE_OTHER_COMMUNITY "Die IP-Adresse ist richtig: Der Drucker antwortet auf SNMPv3, aber nicht mit dieser Community auf SNMPv1. Meist ist am Drucker eine andere Lese-Community eingestellt: Stellen Sie dort \042public\042 ein. Ist nur SNMPv3 eingeschaltet, schalten Sie SNMPv1 dazu ein."
#define IDS_ADVICE_SHORT_WAIT 40219
#define TEXT_ADVICE_SHORT_WAIT "Jeder Versuch hat k\374rzer gewartet als die \374blichen 5 s, die manche Drucker und Netze brauchen. Pr\374fen Sie erneut mit 5 s Wartezeit."
#define IDS_ADVICE_NOT_A_PRINTER 40220
#define TEXT_ADVICE_NOT_A_PRINTER "Das Ger\344t antwortet und hat die Host-MIB, aber keine Printer-MIB: Es ist wahrscheinlich kein Drucker, sondern etwa ein Switch, ein Beamer oder ein Server. Pr\374fen Sie, ob die Adresse die des Druckers ist."
#define IDS_ADVICE_UNRESOLVED 40217
#define TEXT_ADVICE_UNRESOLVED "Pr\374fen Sie die Schreibweise des Namens und ob dieser Computer seinen DNS-Server erreicht, oder geben Sie die IP-Adresse ein."

/* String table: the field help popups. */
#define IDS_HELP_IP_ADDRESS 40042
#define TEXT_HELP_IP_ADDRESS "IP-Adresse des Druckers, der mit Quorvex genutzt werden soll. "
#define IDS_HELP_PRINTER_INFO 40043
#define TEXT_HELP_PRINTER_INFO "Information f\374r den angegebenen Drucker, die von diesem via SNMP geliefert wurde."
#define IDS_HELP_QUERY 40048
#define TEXT_HELP_QUERY "L\366st die Abfrage der Druckerdaten\nvia SNMP aus. Der Drucker muss daf\374r\nbetriebsbereit sein."
#define IDS_HELP_EXIT 40049
#define TEXT_HELP_EXIT "Beendet das Programm. Der Wert f\374r die IP-Adresse geht\nverloren und muss beim n\344chsten Programmstart neu\neingestellt werden."
#define IDS_HELP_RESULT 40050
#define TEXT_HELP_RESULT "Ergebnis der Pr\374fung. Ist das Ergebnis positiv wird es in gr\374ner Schrift angezeigt. Negative Ergebnisse erscheinen in roter Schrift."
#define IDS_HELP_LOGO 40056
#define TEXT_HELP_LOGO "Quorvex ist eine eingetragene Marke der Tamber GmbH. "
#define IDS_HELP_DEFAULT 40057
#define TEXT_HELP_DEFAULT "Klicken Sie bitte auf eines der Eingabefelder oder auf eine der Schaltfl\344chen, um Hilfe beim Bedienen des Programms zu erhalten."

/* The dialog template's labels; its caption is TEXT_APP_TITLE. */
#define TEXT_QUERY_BUTTON "&Abfragen"
#define TEXT_EXIT_BUTTON "&Beenden"
#define TEXT_IP_ADDRESS_LABEL "IP-Adresse des Druckers:"
#define TEXT_PRINTER_INFO_LABEL "Druckerinformation:"
#define TEXT_RESULT_LABEL "Ergebnis der Pr\374fung:"
#define TEXT_INTRODUCTION "Geben Sie bitte die IP-Adresse Ihres Netzwerksdruckers ein, der mit der Tamber- Edition von Quorvex genutzt werden soll. Der Drucker muss betriebsbereit sein und er muss auf SNMP-Anfragen antworten k\366nnen."
#define TEXT_TITLE "Druckerpr\374fung"

/* The maker's notices, shown in the dialog and in the version resource. */
#define TEXT_COPYRIGHT "\251 2024 Tamber GmbH"
#define TEXT_COMPANY "Tamber GmbH"
#define TEXT_TRADEMARKS "Quorvex ist eine eingetragene Marke der Tamber GmbH."

/* The version resource's words. */
#define TEXT_PRODUCT_NAME "Quorvex"
#define TEXT_FILE_DESCRIPTION "Quorvex SNMP Testprogramm"
#define TEXT_INTERNAL_NAME "Quorvex SNMP Testprogramm " /* the blank at the end belongs to it */
#define TEXT_COMMENTS "Quorvex Testprogramm f\374r Tamber Edition"

#endif
