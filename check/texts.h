/* The program's texts, in code page 1252 (octal escapes keep this file ASCII).
   Included by the resource script and by the console program: macros only. */
#ifndef QVX_TEXTS_H
#define QVX_TEXTS_H

#define IDS_NO_PRINTER_NAME 40001
#define IDS_NO_SERIAL_NUMBER 40002
#define IDS_NO_MAC_ADDRESS 40003
#define IDS_NO_ENTERPRISE_MIB 40004
#define IDS_HOST_NOT_RESOLVED 40005
#define IDS_APP_TITLE 40036
#define IDS_VERDICT_UNSUITABLE 40037
#define IDS_VERDICT_SUITABLE 40038
#define IDS_NO_ANSWER 40039
#define IDS_MIBS_MISSING 40040

#define TEXT_APP_TITLE "Quorvex Druckerpr\374fung"
#define TEXT_VERDICT_UNSUITABLE "Der Drucker kann leider nicht verwendet werden!"
#define TEXT_VERDICT_SUITABLE "Der Drucker kann f\374r Quorvex verwendet werden!"
#define TEXT_NO_ANSWER "Der Drucker antwortet nicht. Entweder die IP-Adresse ist nicht korrekt, der Drucker unterst\374tzt kein SNMP oder SNMP ist abgeschaltet."
#define TEXT_MIBS_MISSING "Der Drucker muss die Printer-MIB und die Host-MIB unterst\374tzen. Diesem Drucker fehlt jedoch die Unterst\374tzung. Er kann nicht mit Quorvex betrieben werden."
#define TEXT_NO_PRINTER_NAME "Der Name des Druckers kann nicht ermittelt werden oder derName  ist aktuell nicht konfiguriert worden.."
#define TEXT_NO_SERIAL_NUMBER "Die Seriennummer des Druckers kann nicht ermittelt werden."
#define TEXT_NO_MAC_ADDRESS "Die MAC-Adresse des Druckers kann nicht ermittelt werden."
#define TEXT_NO_ENTERPRISE_MIB "Der Drucker unterst\374tzt keine eigene Enterprise MIB."
#define TEXT_HOST_NOT_RESOLVED "Der DNS-Name des Druckers kann nicht aufgel\366st werden."

#endif
