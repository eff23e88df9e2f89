/* Numbers of the dialog template, its controls and the icons. Macros only:
   read by the resource script as well as by the code. The string resources'
   numbers stand beside their texts in check/texts.h. */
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

#endif
