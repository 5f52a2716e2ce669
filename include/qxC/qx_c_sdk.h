/* qxC drives colour-measuring instruments on USB: a spectrophotometer and a display colorimeter.
 *
 * Contexts. Every call acts on the current device type. Each type has a context of its own, with its
 * connection, handlers and last error, and with samples and options for each measurement mode. The first call
 * makes the first spectrophotometer current, or the colorimeter if only that is attached; QX_KEY_DEVICE_TYPE
 * selects another. An instrument is opened when it is first needed, and again after it was lost. It is closed
 * when its context is reset, when the process exits and when the library is unloaded.
 *
 * One caller. The library takes no lock of its own: only one thread at a time may be inside any of these
 * functions. It need not always be the same thread.
 *
 * Errors. A call that fails calls the error handler, keeps its message for QX_KEY_LAST_ERROR, and returns the
 * code or the failure value given below. QX_KeyNotPressed, and the QX_DeviceNotConnected of QX_IsConnected
 * for a spectrophotometer that was open and has been lost, are answers, not failures. Besides the codes named
 * with it, any function that needs the instrument can give QX_DeviceNotConnected and QX_OperationFailed.
 */
#ifndef QX_C_SDK_H
#define QX_C_SDK_H

#include <stdint.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(__GNUC__)
#define QX_API __attribute__((visibility("default")))
#else
#define QX_API
#endif

/* ---- Buffers, in floats ---- */

#define QX_SPECTRUM_SIZE 36   /* 380 to 730 nm in steps of 10 nm */
#define QX_TRISTIMULUS_SIZE 3 /* in the colour space of QX_KEY_COLOR_SPACE */
#define QX_DENSITIES_SIZE 4   /* cyan, magenta, yellow, black */

/* What the spectrophotometer leaves in every place of a result buffer when it cannot give the result. */
#define QX_INVALID_VALUE (-1000.0f)

/* The most readings that one scan holds. */
#define QX_MAX_SCAN_READINGS 5000

/* ---- Option keys. Keys and values are case-sensitive; numbers are decimal. ---- */

/* Answered without an instrument. */
#define QX_KEY_VERSION "Version"                         /* get */
#define QX_KEY_DEVICE_TYPE "DeviceType"                  /* get, set: a QX_DEVICE_ name */
#define QX_KEY_CONNECTION "Connection"                   /* get: "yes" or "no" */
#define QX_KEY_LAST_ERROR "LastError"                    /* get: the message of the previous call */
#define QX_KEY_EXTENDED_ERROR "ExtendedErrorInformation" /* get: the same with its trace */

/* Set: a QX_MODE_ name restores that mode's options and drops its samples and substrate. A QX_DEVICE_ name
 * closes that instrument, drops its context with its handlers, and makes it current. QX_RESET_ALL drops every
 * context, and the next call chooses the current device type as the first call of the process did. */
#define QX_KEY_RESET "Reset"
#define QX_RESET_ALL "All"

/* Either instrument. */
#define QX_KEY_MEASUREMENT_MODE "MeasurementMode"          /* get, set: a QX_MODE_ name */
#define QX_KEY_AVAILABLE_MODES "AvailableMeasurementModes" /* get: mode names, separated by ";" */
#define QX_KEY_AVAILABLE_SAMPLES "AvailableSamples"        /* get */
#define QX_KEY_IS_KEY_PRESSED "IsKeyPressed"               /* get: "yes" or "no", like QX_KeyPressed */
#define QX_KEY_SERIAL_NUMBER "SerialNumber"                /* get */
#define QX_KEY_PHYSICAL_FILTER "PhysicalFilter"            /* get: "1" for none, "2" for the UV filter */
#define QX_KEY_LAST_CALIBRATION_TIME "LastCalibrationTime" /* get: seconds since then, or "-1" */
#define QX_KEY_LAST_CALIBRATION_COUNTER "LastCalibrationCounter" /* get: a number of measurements */

/* Get and set, for the current mode. The colorimeter heeds only the colour space. */
#define QX_KEY_COLOR_SPACE "ColorSpaceDescription.Type"             /* "CIELab", "CIEXYZ", "CIExyY", ... */
#define QX_KEY_ILLUMINATION "Colorimetric.Illumination"             /* "D65", "D50", "A", "Emission", ... */
#define QX_KEY_OBSERVER "Colorimetric.Observer"                     /* "TwoDegree", "TenDegree" */
#define QX_KEY_WHITE_BASE "Colorimetric.WhiteBase"                  /* "Absolute", "Paper", "Automatic" */
#define QX_KEY_DENSITY_STANDARD "Colorimetric.DensityStandard"      /* "DIN", "ANSIT", ... */
#define QX_KEY_DENSITY_FILTER_MODE "Colorimetric.DensityFilterMode" /* "Auto", "Max", "Cyan", ... */

/* The spectrophotometer only. */
#define QX_KEY_RECOGNITION "Recognition"    /* get, set in the scan modes: "yes" finds patches or flashes */
#define QX_KEY_ADAPTIVE_MODE "AdaptiveMode" /* get, set: "yes" chooses integration time and gain */
#define QX_KEY_BEEP "Beep"                  /* get, set: "yes" signals the start of a scan; for the process */
#define QX_KEY_LAST_AUTO_DENSITY_FILTER "LastAutoDensityFilter" /* get */
#define QX_KEY_PROXY_ADDRESS "qxPInst"         /* get: a uintptr_t, the first argument of the next two */
#define QX_KEY_SET_CORRECTUR_SPECTRUM "scsOFP" /* get: a QX_SetCorrecturSpectrumFunction as a uintptr_t */
#define QX_KEY_SET_SPECTRUM_VECTOR "ssvOFP"    /* get: a QX_SetSpectrumVectorFunction as a uintptr_t */

/* The colorimeter only. Get and set. */
#define QX_KEY_SCREEN_TYPE "ScreenType"         /* "LCD" or "CRT"; has to be set for QX_MODE_EMISSION */
#define QX_KEY_PATCH_INTENSITY "PatchIntensity" /* "Auto", "Bright" or "Bleak" */

/* The first spectrophotometer; "Orvix1" to "Orvix127" are the further ones. */
#define QX_DEVICE_SPECTROPHOTOMETER "Orvix"
#define QX_DEVICE_COLORIMETER "OrvixDisplay"

#define QX_MODE_REFLECTANCE "SingleReflectance"
#define QX_MODE_REFLECTANCE_SCAN "ScanningReflectance"
#define QX_MODE_EMISSION "SingleEmission"
#define QX_MODE_AMBIENT_LIGHT "SingleAmbientLight"
#define QX_MODE_AMBIENT_LIGHT_SCAN "ScanningAmbientLight"

/* Values of QX_KEY_MEASUREMENT_MODE that select no mode. The first resets the current one, as QX_KEY_RESET
 * with its name does; the second is QX_KEY_RESET with QX_RESET_ALL. */
#define QX_MEASUREMENT_MODE_RESET "Reset"
#define QX_MEASUREMENT_MODE_RESET_ALL "ResetAll"

#ifdef __cplusplus

namespace QXSDK {

/* An error handler may throw this to abandon the call that failed. It is the only exception that ever leaves
 * the library. */
class QX_API Exception {};

}  // namespace QXSDK

extern "C" {
#endif

typedef enum QX_ErrorType {
    QX_NoError = 0,
    QX_DeviceNotConnected = 2, /* absent, lost, not permitted, or held by another process */
    QX_CalculationFailed = 3,  /* for instance not calibrated, or calibrated on a coloured surface */
    QX_KeyNotPressed = 4,
    QX_NoSubstrateSet = 5,
    QX_ModeNotSupported = 6, /* not in this measurement mode, or not with this model */
    QX_RecognitionFailed = 7,
    QX_IndexOutOfRange = 8,
    QX_OperationFailed = 9, /* any other failure */
    QX_InvalidArgument = 10,
    QX_WrongDeviceType = 12 /* no such device type, or the other instrument is needed */
} QX_ErrorType;

typedef enum QX_DeviceMessage { QX_KeyPressedMessage = 0, QX_DisconnectedMessage = 1 } QX_DeviceMessage;

/* What strip recognition reports. A step is a pair of neighbouring readings. Colours are CIELab, D50, 2°. */
typedef enum RC_Key {
    /* A float for each step. */
    RC_ScanLabL = 0,
    RC_ScanLabA = 1,
    RC_ScanLabB = 2,
    RC_ScanDeltaE = 3,
    RC_EdgeLevel = 4, /* the difference above which the step counts as an edge */

    /* A float for each patch. */
    RC_PatchLabL = 5,
    RC_PatchLabA = 6,
    RC_PatchLabB = 7,

    RC_PatchPosition = 8,         /* an integer for each patch: the step at its middle */
    RC_PatchSpacingDeviation = 9, /* one integer, 0 to 99, that grows with the unevenness of the scan */
    RC_PatchSpacingScore = 10     /* one integer, 0 to 99, that grows with its speed */
} RC_Key;

/* ---- Callbacks. Their texts and arrays last only for the call. ---- */

/* Runs on the caller's thread, inside the function that failed, and may call any function here. That changes
 * neither the outer result nor its last error, and a failure in there does not call the handler again. */
typedef void (*QX_ErrorHandler)(const char* functionName, QX_ErrorType code, const char* message);

/* Runs on a thread of the library, at any time. It may call the library, even to measure, but only while no
 * other thread is inside it. Dropping the handler's own context from there gives QX_OperationFailed. Dropping
 * it from elsewhere waits for a handler that is running, so do not hold a lock that the handler needs. */
typedef void (*QX_DeviceMessageHandler)(QX_DeviceMessage message, const char* serialNumber);

/* Run on the caller's thread, inside the function that scans. They may query the library; QX_SetOption,
 * QX_Calibrate and both triggers give QX_OperationFailed there. */
typedef void (*QX_RecognitionFloatCallback)(RC_Key key, const float* values, unsigned count);
typedef void (*QX_RecognitionLongCallback)(RC_Key key, const int32_t* values, unsigned count);

/* Sets the current context's handler, or none for NULL, and returns the one before it. */
QX_API QX_ErrorHandler QX_RegisterErrorHandler(QX_ErrorHandler handler);

/* Sets the current context's handler, or none for NULL, and returns that same handler. Only an open
 * spectrophotometer sends messages. */
QX_API QX_DeviceMessageHandler QX_RegisterDeviceMessageHandler(QX_DeviceMessageHandler handler);

/* Sets the progress callbacks for all contexts; no reset removes them. If either is NULL, neither is called.
 */
QX_API void QX_RegisterRecognitionCallback(QX_RecognitionFloatCallback floatCallback,
                                           QX_RecognitionLongCallback longCallback);

/* ---- Options ---- */

/* The value of a key, never NULL. It is "" after a failure, such as an unknown key, and for a key that needs
 * an instrument that is absent or has been lost. The text lasts until the next QX_GetOption, or until
 * QX_SetOption with QX_KEY_MEASUREMENT_MODE and QX_MEASUREMENT_MODE_RESET. A failure's code goes to the error
 * handler and its message to QX_KEY_LAST_ERROR:
 * QX_InvalidArgument: a NULL, empty or unknown key.
 * QX_ModeNotSupported: QX_KEY_RECOGNITION outside the scan modes (QX_OperationFailed on the colorimeter). */
QX_API const char* QX_GetOption(const char* key);

/* The same, except that on the spectrophotometer QX_KEY_DENSITY_FILTER_MODE gives the filter that "Auto"
 * chose last. The text lasts until the next QX_GetDeviceInfo. */
QX_API const char* QX_GetDeviceInfo(const char* key);

/* Sets an option. A key that the library does not know is accepted, and has no effect. On the
 * spectrophotometer a decimal number as key names a condition of its driver: a value with a point is a real,
 * one without an integer, and blanks separate the numbers of a list. A real reads back with its point.
 * QX_InvalidArgument: a NULL or empty text, an unknown mode, only part of a mode's name as the value of
 * QX_KEY_RESET, QX_KEY_PHYSICAL_FILTER on the spectrophotometer, or a value for a condition that holds
 * anything but such numbers ("1,5", "0x10", or "1e3" without a point). The other keys marked get take a value
 * with QX_NoError; the guide says which of them then read it back.
 * QX_ModeNotSupported: a mode that the instrument lacks, on the spectrophotometer also as the value of
 * QX_KEY_RESET, or QX_KEY_RECOGNITION outside the scan modes. On the colorimeter an unknown mode as the value
 * of QX_KEY_MEASUREMENT_MODE gives it too, while QX_KEY_RESET takes each QX_MODE_ name there.
 * QX_WrongDeviceType: an unknown device type, or an index beyond 127.
 * QX_OperationFailed: a colorimetric value that does not exist, a device type whose index is no number, or a
 * reset of the context from its own device message handler. */
QX_API QX_ErrorType QX_SetOption(const char* key, const char* value);

/* ---- State ---- */

/* QX_NoError if the instrument is open or can be opened, else QX_DeviceNotConnected. That a spectrophotometer
 * which was open has been lost is no failure: the error handler is not called, and QX_KEY_LAST_ERROR reads
 * "no error". Finding none to open is a failure, and so is every answer of the colorimeter that it is absent.
 * A loss is noticed a moment after the unplug; until then the answer can still be QX_NoError. */
QX_API QX_ErrorType QX_IsConnected(void);

/* QX_NoError if the button was pressed since the last query, QX_KeyNotPressed if not, and
 * QX_DeviceNotConnected after any failure. The colorimeter has no button. */
QX_API QX_ErrorType QX_KeyPressed(void);

/* How many samples the current mode's last measurement left, or -1 after a failure. */
QX_API int32_t QX_GetNumberOfAvailableSamples(void);

/* ---- Measuring. Each of these first drops the mode's samples, and blocks until the instrument is done. ----
 */

/* Calibrates the current mode. The spectrophotometer has to be on its white tile for the reflectance modes,
 * and in the dark for the others. Colorimeters of kinds 9 and 11 take dark offsets, on either screen, and
 * have to be covered: kind 9 refuses light, but kind 11 takes it for darkness, keeps it in the instrument
 * and subtracts it from every later reading: calibrate it again covered. Kinds 4, 19 and 20, on a CRT, have
 * to face a patch on it to find its refresh rate; kind 2 counts over a fixed second.
 * QX_CalculationFailed: the spectrophotometer sees darkness or a strongly coloured surface in place of its
 * tile, or bright light in place of darkness. Dim light passes for darkness, and is subtracted from every
 * later reading. A grey or pale surface passes for the tile, and scales every later reading: one darker
 * than the tile makes them too light, and one darker than about 0.28, sometimes up to 0.3, makes a mid
 * grey saturate the sensor; one lighter makes them too dark. Calibrate the reflectance modes on the tile
 * only.
 * QX_OperationFailed: the colorimeter's own failures, such as light during kind 9's dark calibration or
 * no refresh rate found on a CRT, and a spot calibration that does not fit the spectrophotometer's usage
 * log.
 * QX_ModeNotSupported: QX_MODE_AMBIENT_LIGHT on a colorimeter that has been replaced by one without it.
 * QX_InvalidArgument: the colorimeter's QX_KEY_SCREEN_TYPE is not set, or it holds no calibration for
 * that screen ("operation failed with code ..."). */
QX_API QX_ErrorType QX_Calibrate(void);

/* Measures in the current mode. A spot leaves one sample. A scan leaves one for each reading, less a last few
 * that do not fill a block of the mode's condition 2010, or, with QX_KEY_RECOGNITION, one for each patch or
 * flash. It ends when the instrument stops sending, so a reply cut short is a shorter scan, unless the
 * mode's condition 9189 counts its readings.
 * QX_CalculationFailed: the mode is not calibrated, or the sensor is saturated.
 * QX_ModeNotSupported: as for QX_Calibrate.
 * QX_RecognitionFailed: the samples are those found so far, and the error handler is not called.
 * QX_InvalidArgument: the colorimeter's QX_KEY_SCREEN_TYPE is not set, or it holds no calibration for
 * that screen, or its QX_KEY_PATCH_INTENSITY is unknown. */
QX_API QX_ErrorType QX_TriggerMeasurement(void);

/* Scans so many readings in QX_MODE_REFLECTANCE_SCAN, which gets the samples; the current mode stays current,
 * so select QX_MODE_REFLECTANCE_SCAN to read them.
 * The codes are those of QX_TriggerMeasurement, and:
 * QX_InvalidArgument: a count outside 1 to QX_MAX_SCAN_READINGS, or a model without reflectance modes.
 * QX_OperationFailed: fewer readings came than were asked for ("system busy. try again"), and no samples are
 * left.
 * QX_WrongDeviceType: the colorimeter. */
QX_API QX_ErrorType QX_TriggerCountedScan(int32_t count);

/* ---- Results. The index counts the current mode's samples from 0, and -1 means 0. ----
 *
 * QX_IndexOutOfRange: there is no such sample.
 * QX_InvalidArgument: the buffer is NULL, or, on the colorimeter, the index is below -1.
 * QX_WrongDeviceType: the colorimeter, which serves only QX_GetTriStimulus. */

/* A sample's spectrum. In the reflectance modes 1 is the perfect white. */
QX_API QX_ErrorType QX_GetSpectrum(float spectrum[QX_SPECTRUM_SIZE], int32_t index);

/* A sample's colour under the current mode's colorimetric options.
 * QX_OperationFailed: the colour space is not available, or the white base is "Paper" without a substrate. */
QX_API QX_ErrorType QX_GetTriStimulus(float tristimulus[QX_TRISTIMULUS_SIZE], int32_t index);

/* A sample's four densities. Unless autoFilterIndex is NULL, it receives the position of the one that suits
 * the sample, from 0 for cyan to 3 for black, or 4 if none does.
 * QX_ModeNotSupported: the mode is not one of the two for reflectance.
 * QX_NoSubstrateSet: the white base is "Paper", and this mode has no substrate with a value above 0. */
QX_API QX_ErrorType QX_GetDensities(float densities[QX_DENSITIES_SIZE], int32_t* autoFilterIndex,
                                    int32_t index);

/* A sample's one density for QX_KEY_DENSITY_FILTER_MODE. The codes are those of QX_GetDensities. */
QX_API QX_ErrorType QX_GetDensity(float* density, int32_t index);

/* Copies the spectrum of the paper. It becomes the current mode's substrate, to which its densities with the
 * white base "Paper" refer, and the one paper white of the process, to which colour values do.
 * QX_ModeNotSupported: the mode is not one of the two for reflectance. */
QX_API QX_ErrorType QX_SetSubstrate(const float spectrum[QX_SPECTRUM_SIZE]);

/* ---- Functions whose addresses are options ----
 *
 * They act on the current mode of the spectrophotometer whose QX_KEY_PROXY_ADDRESS they are given, and fall
 * under the one-caller rule. They report nothing: with the address of a context that is gone, a NULL that
 * they would have to read or a negative count, they change nothing. */

/* Multiplies the mode's later reflectances by QX_SPECTRUM_SIZE factors, or stops doing so. */
typedef void (*QX_SetCorrecturSpectrumFunction)(void* proxy, bool enable, const float* factors);

/* Replaces the mode's samples, if it has any, by so many spectra of QX_SPECTRUM_SIZE values. */
typedef void (*QX_SetSpectrumVectorFunction)(void* proxy, const float** spectra, int32_t count);

#ifdef __cplusplus
}
#endif

#endif
