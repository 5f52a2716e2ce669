/*
 * Calibrates the spectrophotometer, measures one colour and prints its Lab values, or returns 1 at
 * the first failure.
 */
#include <qxC/qx_c_sdk.h>
#include <stdio.h>

static int Failed(QX_ErrorType code) {
    if (code != QX_NoError) {
        fprintf(stderr, "Error %d: %s\n", (int)code, QX_GetOption(QX_KEY_LAST_ERROR));
    }
    return code != QX_NoError;
}

int main(void) {
    float lab[QX_TRISTIMULUS_SIZE];

    puts("Put the spectrophotometer on its white tile, then press Enter.");
    /* The `||` holds back the library's call until input has come, and skips it at the end of
       input. */
    if (getchar() == EOF || Failed(QX_Calibrate())) {
        return 1;
    }
    puts("Put it on a colour, then press Enter.");
    if (getchar() == EOF || Failed(QX_TriggerMeasurement()) || Failed(QX_GetTriStimulus(lab, 0))) {
        return 1;
    }
    printf("L* %.1f  a* %.1f  b* %.1f\n", lab[0], lab[1], lab[2]);
    return 0;
}
