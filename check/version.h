/* The program's version: the Windows version resources and --version take it
   from here. Macros only, so that the resource script can include it. */
#ifndef QVX_VERSION_H
#define QVX_VERSION_H

#define QVX_VERSION_MAJOR 4
#define QVX_VERSION_MINOR 1
#define QVX_VERSION_PATCH 0
#define QVX_VERSION_BUILD 17

#define QVX_VERSION_QUOTE_(...) #__VA_ARGS__
#define QVX_VERSION_COMMAS_(a, b, c, d) QVX_VERSION_QUOTE_(a, b, c, d)
#define QVX_VERSION_DOTS_(a, b, c, d) QVX_VERSION_QUOTE_(a.b.c.d)

/* For FILEVERSION and PRODUCTVERSION. */
#define QVX_VERSION_NUMBERS QVX_VERSION_MAJOR, QVX_VERSION_MINOR, QVX_VERSION_PATCH, QVX_VERSION_BUILD
/* "4, 1, 0, 17": the resource's text form. */
#define QVX_VERSION_RESOURCE_TEXT \
    QVX_VERSION_COMMAS_(QVX_VERSION_MAJOR, QVX_VERSION_MINOR, QVX_VERSION_PATCH, QVX_VERSION_BUILD)
/* "4.1.0.17". */
#define QVX_VERSION_TEXT \
    QVX_VERSION_DOTS_(QVX_VERSION_MAJOR, QVX_VERSION_MINOR, QVX_VERSION_PATCH, QVX_VERSION_BUILD)

#endif
