/* A tour of qxC: a spot, a strip and a display with the spectrophotometer, and the same display with the
 * colorimeter. Either instrument may be missing. */
#include <qxC/qx_c_sdk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ask.h"
#include "report.h"

/* Works on arrays alone. For a pointer it would divide the pointer's size instead. */
#define COUNT_OF(array) (sizeof(array) / sizeof *(array))

static const char kWhatToCheck[] =
    "\nNo instrument could be opened. Check that\n"
    "  - it is plugged in, and lsusb lists it;\n"
    "  - qxC was built with the vendor id that lsusb shows (cmake -DQX_USB_VENDOR_ID=0x....);\n"
    "  - the udev rule 70-qxC.rules is installed, and the instrument was plugged in after that;\n"
    "  - no other program is using it.\n"
    "To see the tour on simulated instruments, run scripts/demo.\n";

/* The next call of the library would clear the message, so it is fetched at once. */
static bool Ok(QX_ErrorType code) {
    if (code != QX_NoError) {
        const char* message = QX_GetOption(QX_KEY_LAST_ERROR);
        /* Prints the message up to its first newline, or whole if it has none. The precision must
           be an `int`, hence the cast. */
        printf("  Error %d: %.*s\n", (int)code, (int)strcspn(message, "\n"), message);
    }
    return code == QX_NoError;
}

static bool Set(const char* key, const char* value) {
    return Ok(QX_SetOption(key, value));
}

static bool Open(const char* deviceType) {
    static const char* const kKeys[] = {QX_KEY_DEVICE_TYPE, QX_KEY_SERIAL_NUMBER, QX_KEY_AVAILABLE_MODES};
    /* The device type says which instrument is meant, so it is set before the connection is tried.
       A false result makes `main` pass over this instrument. */
    if (!Set(QX_KEY_DEVICE_TYPE, deviceType) || !Ok(QX_IsConnected())) {
        return false;
    }
    for (size_t i = 0; i < COUNT_OF(kKeys); ++i) {
        printf("  %s: %s\n", kKeys[i], QX_GetDeviceInfo(kKeys[i]));
    }
    return true;
}

/* Each mode has its own calibration and its own options. */
static bool CalibrateOnTile(const char* mode) {
    Ask(STEP_WHITE_TILE, "Put the spectrophotometer on its white tile.");
    /* The mode comes first, because the calibration applies to the mode that is set. */
    return Set(QX_KEY_MEASUREMENT_MODE, mode) && Ok(QX_Calibrate());
}

/* A sample is kept as a spectrum, so it can be read again under other options. */
static bool ReadColour(int32_t index, const char* space, const char* illumination, float* colour) {
    /* Both options outlast the call, so they are set anew for each reading. Otherwise a Lab
       reading after an RGB one would still come out as RGB. */
    return Set(QX_KEY_COLOR_SPACE, space) && Set(QX_KEY_ILLUMINATION, illumination) &&
           Ok(QX_GetTriStimulus(colour, index));
}

static bool PrintPatch(int32_t index, const char* label, const Sample* truth) {
    float lab[QX_TRISTIMULUS_SIZE];
    float rgb[QX_TRISTIMULUS_SIZE];
    /* The same sample is read twice: as CIELab for the numbers and as RGB for the swatch. */
    if (!ReadColour(index, "CIELab", "D50", lab) || !ReadColour(index, "RGB", "D65", rgb)) {
        return false;
    }
    PrintRow(&kLabTable, label, lab, truth ? truth->colour : NULL, rgb);
    return true;
}

static bool MeasureSpot(void) {
    float densities[QX_DENSITIES_SIZE];
    float spectrum[QX_SPECTRUM_SIZE];

    PrintHeading("A spot");
    /* Options belong to a mode, so the density standard is set after `CalibrateOnTile` has chosen
       one. */
    if (!CalibrateOnTile(QX_MODE_REFLECTANCE) || !Set(QX_KEY_DENSITY_STANDARD, "DINNB")) {
        return false;
    }
    /* The true values last until the next `Ask`, and none follows before they are printed. */
    const Sample* truth = Ask(STEP_SPOT, "Put it on a colour.").samples;
    /* All readings are fetched before the first table starts, so a failure here leaves no
       half-printed table. */
    if (!Ok(QX_TriggerMeasurement()) || !Ok(QX_GetDensities(densities, NULL, 0)) ||
        !Ok(QX_GetSpectrum(spectrum, 0))) {
        return false;
    }
    PrintTableHead(&kLabTable, "Colour", truth != NULL);
    if (!PrintPatch(0, "D50", truth)) {
        return false;
    }
    PrintTableHead(&kDensityTable, "Density", truth != NULL);
    PrintRow(&kDensityTable, "narrow band", densities, truth ? truth->densities : NULL, NULL);
    PrintSpectrum(spectrum, truth ? truth->spectrum : NULL);
    return true;
}

static bool ScanStrip(void) {
    PrintHeading("A strip");
    /* Recognition, too, is an option of the mode, and must be on before the scan for the patches
       to be found. */
    if (!CalibrateOnTile(QX_MODE_REFLECTANCE_SCAN) || !Set(QX_KEY_RECOGNITION, "yes")) {
        return false;
    }
    const Truth truth = Ask(STEP_STRIP, "Holding its button, pull it along a strip, from paper to paper.");
    if (!Ok(QX_TriggerMeasurement())) {
        return false;
    }
    const int32_t count = QX_GetNumberOfAvailableSamples();
    /* Patches are paired with true values by index, so a wrong count would compare different
       patches. Where the truth is unknown, whatever count was found is accepted. */
    if (truth.samples != NULL && count != truth.count) {
        printf("  Found %d patches, but there are %d.\n", (int)count, (int)truth.count);
        return false;
    }
    PrintTableHead(&kLabTable, "Patch", truth.samples != NULL);
    for (int32_t i = 0; i < count; ++i) {
        char label[16];
        snprintf(label, sizeof label, "%2d", (int)i + 1);
        if (!PrintPatch(i, label, truth.samples ? &truth.samples[i] : NULL)) {
            return false;
        }
    }
    return true;
}

/* The same calls serve both instruments, once they are calibrated. */
static bool MeasureDisplay(void) {
    static const struct {
        Step step;
        const char* name;
        const char* request;
    } kFields[] = {{STEP_DISPLAY_WHITE, "white", "Hold it against a white field on an LCD."},
                   {STEP_DISPLAY_RED, "red", "Now a red field."},
                   {STEP_DISPLAY_GREEN, "green", "Now a green field."},
                   {STEP_DISPLAY_BLUE, "blue", "Now a blue field."}};
    float measured[COUNT_OF(kFields)][QX_TRISTIMULUS_SIZE];
    float truths[COUNT_OF(kFields)][QX_TRISTIMULUS_SIZE];
    bool known = true;

    for (size_t i = 0; i < COUNT_OF(kFields); ++i) {
        /* The next `Ask` ends the life of these values, so they are copied below, while the table
           waits until all four fields are measured and no request breaks it up. */
        const Sample* truth = Ask(kFields[i].step, kFields[i].request).samples;
        if (!Ok(QX_TriggerMeasurement()) || !ReadColour(0, "CIExyY", "Emission", measured[i])) {
            return false;
        }
        /* One field without true values turns this off for good. The table then shows no true
           values at all, and the unfilled rows of `truths` are never read. */
        known = known && truth != NULL;
        if (known) {
            memcpy(truths[i], truth->colour, sizeof truths[i]);
        }
    }
    PrintTableHead(&kDisplayTable, "Field", known);
    for (size_t i = 0; i < COUNT_OF(kFields); ++i) {
        PrintRow(&kDisplayTable, kFields[i].name, measured[i], known ? truths[i] : NULL, NULL);
    }
    return true;
}

static bool TourSpectrophotometer(void) {
    bool ok = true;
    /* The model for monitors has no lamp. */
    if (strstr(QX_GetOption(QX_KEY_AVAILABLE_MODES), QX_MODE_REFLECTANCE) != NULL) {
        ok = MeasureSpot();
        /* The scan stands before `&& ok` so that it runs even if the spot failed. The failure
           still carries through to the result. */
        ok = ScanStrip() && ok;
    }
    PrintHeading("A display, with the spectrophotometer");
    /* The display is measured only if its calibration succeeded, and `ok` brings in the outcome of
       the spot and the strip. */
    return CalibrateOnTile(QX_MODE_EMISSION) && MeasureDisplay() && ok;
}

static bool TourColorimeter(void) {
    PrintHeading("A display, with the colorimeter");
    Ask(STEP_COVER_COLORIMETER, "Lay the colorimeter face down on something dark.");
    /* The cover was asked for first, because the calibration needs the colorimeter in the dark.
       The screen type follows the mode, whose option it is. */
    return Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_EMISSION) && Set(QX_KEY_SCREEN_TYPE, "LCD") &&
           Ok(QX_Calibrate()) && MeasureDisplay();
}

int main(void) {
    static const struct {
        const char* name;
        const char* deviceType;
        /* Called only after `Open` has succeeded for the same entry, so a tour can count on a
           connected instrument. */
        bool (*tour)(void);
    } kInstruments[] = {{"The spectrophotometer", QX_DEVICE_SPECTROPHOTOMETER, TourSpectrophotometer},
                        {"The colorimeter (the library prints a few lines of its own as it opens one)",
                         QX_DEVICE_COLORIMETER, TourColorimeter}};
    bool found = false;
    bool ok = true;

    printf("qxC %s\n", QX_GetOption(QX_KEY_VERSION));
    for (size_t i = 0; i < COUNT_OF(kInstruments); ++i) {
        PrintHeading(kInstruments[i].name);
        if (Open(kInstruments[i].deviceType)) {
            found = true;
            /* The tour stands before `&& ok`, so a failure on the first instrument does not keep
               the second from its turn. */
            ok = kInstruments[i].tour() && ok;
        }
    }
    /* One missing instrument is no failure. The hints appear only if neither could be opened. */
    if (!found) {
        /* Standard output may be buffered, so it is flushed to keep the errors printed so far
           ahead of the hints. */
        fflush(stdout);
        fputs(kWhatToCheck, stderr);
        return EXIT_FAILURE;
    }
    /* The library closes the instruments at exit. */
    return PrintVerdict() && ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
