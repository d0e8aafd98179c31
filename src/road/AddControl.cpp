/*
 * Creates the shared fallback settings on first use and returns them.
 */
#include "road/AddControl.h"

const AddControl& AddControl::defaults() {
    static const AddControl d;
    return d;
}
