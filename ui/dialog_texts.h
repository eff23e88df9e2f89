/* The dialog's own texts, in code page 1252 (octal escapes keep this file ASCII).
   Macros only: the resource script takes them from here. */
#ifndef QVX_UI_DIALOG_TEXTS_H
#define QVX_UI_DIALOG_TEXTS_H

#define TEXT_HELP_QUERY "L\366st die Abfrage der Druckerdaten\nvia SNMP aus. Der Drucker muss daf\374r\nbetriebsbereit sein."
#define TEXT_HELP_PRINTER_INFO "Information f\374r den angegebenen Drucker, die von diesem via SNMP geliefert wurde."
#define TEXT_HELP_EXIT "Beendet das Programm. Der Wert f\374r die IP-Adresse geht\nverloren und muss beim n\344chsten Programmstart neu\neingestellt werden."
#define TEXT_HELP_LOGO "Quorvex ist eine eingetragene Marke der Tamber Systems GmbH. "
#define TEXT_HELP_IP_ADDRESS "IP-Adresse des Druckers, der mit Quorvex genutzt werden soll. "
#define TEXT_HELP_RESULT "Ergebnis der Pr\374fung. Ist das Ergebnis positiv wird es in gr\374ner Schrift angezeigt. Negative Ergebnisse erscheinen in roter Schrift."
#define TEXT_HELP_DEFAULT "Klicken Sie bitte auf eines der Eingabefelder oder auf eine der Schaltfl\344chen, um Hilfe beim Bedienen des Programms zu erhalten."

/* The maker's notices, shown in the dialog and in the version resource. */
#define TEXT_COPYRIGHT "\251 2024 Tamber GmbH"
#define TEXT_COMPANY "Tamber Systems GmbH"
#define TEXT_TRADEMARKS "Quorvex ist eine eingetragene Marke der Tamber Systems GmbH."

#endif
