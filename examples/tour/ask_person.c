/*
 * Prints the request and waits for Enter. It knows no true values, so the tour shows just the
 * measured ones.
 */
#include <stdio.h>
#include <stdlib.h>

#include "ask.h"

Truth Ask(Step step, const char* request) {
    const Truth unknown = {NULL, 0};
    (void)step;

    printf("> %s [Enter] ", request);
    /* The prompt has no newline, so it could otherwise stay in the buffer. */
    fflush(stdout);
    for (int key = getchar(); key != '\n'; key = getchar()) {
        if (key == EOF) {
            fputs("\nThe input has ended, and the tour with it.\n", stderr);
            exit(EXIT_FAILURE);
        }
    }
    return unknown;
}
