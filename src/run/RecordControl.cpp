#include "run/RecordControl.h"
void RecordControl::UpdateRecord() {}
