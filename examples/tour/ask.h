/* The one function through which the tour has the instruments moved. */
#ifndef ASK_H
#define ASK_H

#include <qxC/qx_c_sdk.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum Step {
    STEP_WHITE_TILE,
    STEP_SPOT,
    STEP_STRIP,
    STEP_COVER_COLORIMETER,
    STEP_DISPLAY_WHITE,
    STEP_DISPLAY_RED,
    STEP_DISPLAY_GREEN,
    STEP_DISPLAY_BLUE
} Step;

/* The true values of one sample. */
typedef struct Sample {
    float colour[QX_TRISTIMULUS_SIZE]; /* CIELab under D50; of a display x, y and Y */
    float densities[QX_DENSITIES_SIZE];
    float spectrum[QX_SPECTRUM_SIZE];
} Sample;

typedef struct Truth {
    const Sample* samples; /* NULL if nobody knows them; they last until the next step */
    int32_t count;
} Truth;

/* Shows the request, and returns once the step has been taken, with what the instrument should now read. */
Truth Ask(Step step, const char* request);

#ifdef __cplusplus
}
#endif

#endif
