/*
 * Counts each beep, and sounds it only when an application exists.
 */
#include "platform/forms/beep.h"

#include <QApplication>

namespace platform {

namespace {
int beeps = 0;
}  // namespace

void Beep() {
  ++beeps;
  if (qApp) QApplication::beep();
}

int beep_count() { return beeps; }

}  // namespace platform
