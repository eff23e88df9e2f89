// A result as its fields: one table of their names and kinds, from which TSV,
// CSV, JSON and the html page are written.
#pragma once

#include "check/findings.h"
#include "sweep/output_text.h"
#include "sweep/checked_address.h"

enum ResultField {
    FIELD_ADDRESS, FIELD_LABEL, FIELD_ASKED, FIELD_CODE, FIELD_RESULT, FIELD_ENTERPRISE, FIELD_MAKER, FIELD_NAME, FIELD_SERIAL,
    FIELD_MAC, FIELD_LINE, FIELD_MESSAGE, FIELD_FINDING, FIELD_ADVICE, FIELD_ANSWER_MS, FIELD_COMMUNITY, FIELD_TITLE,
    FIELDS
};

// Where a field's text comes from, which says how each format writes it.
enum FieldKind {
    KIND_TYPED,    // the user's text, echoed as typed
    KIND_PROGRAM,  // the program's own words, code page 1252
    KIND_PRINTER,  // the printer's text, code page 1252: never trusted
    KIND_COUNT,    // a whole number
    KIND_MEASURE,  // a measured number with a decimal point
};

struct FieldRow {
    ResultField field;
    const char* name;
    FieldKind kind;
};

// Every field in the order of CSV and JSON.
extern const FieldRow resultFields[FIELDS];
// TSV's columns, in their order; an absent field is an empty column.
extern const ResultField tsvColumns[];
extern const int tsvColumnCount;

// Each field's text, made from the record: nothing is taken back from a text
// made before.
struct Fields {
    char asked[DOTTED_CAPACITY];  // the address asked, or a member's as given
    char code[12], enterprise[12], answer[24], community[12];
    char name[CHECK_TEXT_CAPACITY], mac[MAC_TEXT_CAPACITY], line[CHECK_LINE_CAPACITY];
    char finding[FINDING_TEXT_CAPACITY];
    const char* text[FIELDS];  // by ResultField; nullptr: absent
};

// The result's fields; `title` is the run's (--title), nullptr for none. An
// address whose check the run left out has its address, label and title, and
// "not-checked" as its result and its finding.
void takeApart(const CheckedAddress& checked, const char* title, Fields& fields);
// The field's text, as its kind and the style ask (nothing for an absent one).
void writeField(std::FILE* stream, const Fields& fields, const FieldRow& row, TextStyle style);
