/* Resource identifiers of the dialog program. Macros only: read by the
   resource script as well as by the code. */
#ifndef QVX_UI_RESOURCE_H
#define QVX_UI_RESOURCE_H

#define IDD_PRINTER_CHECK 102

#define IDC_QUERY 3
#define IDC_PRINTER_INFO 1008
#define IDC_EXIT 1051
#define IDC_TITLE 1052
#define IDC_LOGO 1055
#define IDC_IP_ADDRESS 1057
#define IDC_RESULT 1058

#define IDI_PROGRAM 138
#define IDI_LOGO 139

#define IDS_HELP_IP_ADDRESS 40042
#define IDS_HELP_PRINTER_INFO 40043
#define IDS_HELP_QUERY 40048
#define IDS_HELP_EXIT 40049
#define IDS_HELP_RESULT 40050
#define IDS_HELP_LOGO 40056
#define IDS_HELP_DEFAULT 40057

#endif
