/* Prints the tour's tables and keeps count of how the measured values compare with the true ones.
   A `Table` holds the names, decimals and tolerances that heads and rows share. `Compare` adds to
   two counters that `PrintVerdict` reads, so the verdict belongs after the last row. The macro has
   to precede the system headers, so that `unistd.h` declares `isatty` even in strict C. */
#define _POSIX_C_SOURCE 200112L

#include "report.h"

#include <qxC/qx_c_sdk.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum { LABEL_WIDTH = 12, COLUMN_WIDTH = 8, MAX_COLUMNS = 4, PLOT_WIDTH = 40 };

typedef struct Column {
    const char* name;
    int decimals;
    /* The largest error allowed in either direction, in the column's own unit. */
    float tolerance;
} Column;

struct Table {
    int count;
    Column columns[MAX_COLUMNS];
};

/* Each band of a spectrophotometer is about 10 nm wide. That blurs a steep spectrum, and costs a saturated
 * colour up to 1 % of its chroma. */
const Table kLabTable = {3, {{"L*", 2, 0.3f}, {"a*", 2, 1.0f}, {"b*", 2, 1.0f}}};
const Table kDensityTable = {4, {{"C", 3, 0.01f}, {"M", 3, 0.01f}, {"Y", 3, 0.01f}, {"K", 3, 0.01f}}};
const Table kDisplayTable = {3, {{"x", 4, 0.003f}, {"y", 4, 0.003f}, {"cd/m2", 2, 0.5f}}};
static const Table kSpectrumTable = {1, {{"R", 3, 0.01f}}};

static int gCompared = 0;
static int gOff = 0;

void PrintHeading(const char* text) {
    printf("\n%s\n", text);
    for (size_t i = strlen(text); i > 0; --i) {
        putchar('-');
    }
    putchar('\n');
}

static void PrintNames(const Table* table) {
    for (int i = 0; i < table->count; ++i) {
        printf("%*s", COLUMN_WIDTH, table->columns[i].name);
    }
}

void PrintTableHead(const Table* table, const char* title, bool withTruth) {
    const int width = table->count * COLUMN_WIDTH;
    putchar('\n');
    if (withTruth) {
        /* Right-aligned over the label and the columns: for three columns "measured" ends at 12 +
           24 = 36 characters, which puts the bar above those of the rows. */
        printf("  %*s  |%*s\n", LABEL_WIDTH + width, "measured", width, "true");
    }
    printf("  %-*s", LABEL_WIDTH, title);
    PrintNames(table);
    if (withTruth) {
        printf("  |");
        PrintNames(table);
    }
    putchar('\n');
}

static void PrintValues(const Table* table, const float* values) {
    for (int i = 0; i < table->count; ++i) {
        printf("%*.*f", COLUMN_WIDTH, table->columns[i].decimals, values[i]);
    }
}

static void Compare(const Table* table, const float* measured, const float* truth) {
    for (int i = 0; i < table->count; ++i) {
        const Column* column = &table->columns[i];
        const float error = measured[i] - truth[i];
        ++gCompared;
        /* Negated so that a NaN, for which both comparisons are false, counts as off. */
        if (!(error >= -column->tolerance && error <= column->tolerance)) {
            ++gOff;
            printf("  %s is off!", column->name);
        }
    }
}

/* Leaves the line open. */
static void PrintCells(const Table* table, const char* label, const float* measured, const float* truth) {
    printf("  %-*s", LABEL_WIDTH, label);
    PrintValues(table, measured);
    if (truth != NULL) {
        printf("  |");
        PrintValues(table, truth);
        Compare(table, measured, truth);
    }
}

void PrintRow(const Table* table, const char* label, const float* measured, const float* truth,
              const float* rgb) {
    PrintCells(table, label, measured, truth);
    /* Escape codes are for terminals, and would clutter a file or a pipe. */
    if (rgb != NULL && isatty(STDOUT_FILENO)) {
        printf("  \033[48;2;%.0f;%.0f;%.0fm      \033[0m", rgb[0], rgb[1], rgb[2]);
    }
    putchar('\n');
}

void PrintSpectrum(const float* measured, const float* truth) {
    PrintTableHead(&kSpectrumTable, "Spectrum", truth != NULL);
    for (int band = 0; band < QX_SPECTRUM_SIZE; band += 2) {
        char label[16];
        /* Band 0 is 380 nm and the step is 10 nm, so band 4 is 420 nm. */
        snprintf(label, sizeof label, "%d nm", 380 + 10 * band);
        /* The table has one column, so the address of a band serves as its row of values. The
           bands between are neither printed nor compared. */
        PrintCells(&kSpectrumTable, label, &measured[band], truth != NULL ? &truth[band] : NULL);
        printf("  |");
        /* Rounds to the nearest mark: 0.51 gives 20.4 and so 20 marks, 0.52 gives 20.8 and so 21.
           A reflectance above 1 stops at 40. */
        for (int i = 0; i < PLOT_WIDTH && (float)i + 0.5f < measured[band] * PLOT_WIDTH; ++i) {
            putchar('#');
        }
        putchar('\n');
    }
}

bool PrintVerdict(void) {
    if (gOff > 0) {
        printf("\n%d of %d measured values are off.\n", gOff, gCompared);
    } else if (gCompared > 0) {
        printf("\nAll %d measured values agree with the true ones.\n", gCompared);
    }
    /* Also true if nothing was compared. */
    return gOff == 0;
}
