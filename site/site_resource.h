/* Numbers of the site window's template and controls. Macros only: read by
   the resource script as well as by the code. Its strings' numbers stand
   beside their texts in check/texts.h; the icons are the dialog's (ui/resource.h). */
#ifndef QVX_SITE_RESOURCE_H
#define QVX_SITE_RESOURCE_H

#define IDD_SITE 200

#define IDC_SITE_ADDRESSES 2001
#define IDC_SITE_OPEN_LIST 2002
#define IDC_SITE_THIS_NETWORK 2003
#define IDC_SITE_FIND_PRINTERS 2004
#define IDC_SITE_TITLE 2005
#define IDC_SITE_COMMUNITY 2006
#define IDC_SITE_TIMEOUT 2007
#define IDC_SITE_ATTEMPTS 2008
#define IDC_SITE_CHECK 2009
#define IDC_SITE_STOP 2010
#define IDC_SITE_PROGRESS 2011
#define IDC_SITE_PROGRESS_TEXT 2012
#define IDC_SITE_TABLE 2013
#define IDC_SITE_ONLY_NEEDING 2014
#define IDC_SITE_SUMMARY 2015
#define IDC_SITE_DETAIL 2016
#define IDC_SITE_COPY 2017
#define IDC_SITE_SAVE 2018
#define IDC_SITE_EXIT 2019

#endif
