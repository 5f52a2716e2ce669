/* The tour's output. Wherever the true values are known, they stand beside the measured ones. */
#ifndef REPORT_H
#define REPORT_H

#include <stdbool.h>

typedef struct Table Table;

extern const Table kLabTable;
extern const Table kDensityTable;
extern const Table kDisplayTable;

void PrintHeading(const char* text);

void PrintTableHead(const Table* table, const char* title, bool withTruth);

/* Unless it is NULL, rgb gives the row a swatch on a terminal, in values from 0 to 255. */
void PrintRow(const Table* table, const char* label, const float* measured, const float* truth,
              const float* rgb);

/* Plots every second band of a reflectance. */
void PrintSpectrum(const float* measured, const float* truth);

/* Says how the values compared, if any were. False if one was off. */
bool PrintVerdict(void);

#endif
