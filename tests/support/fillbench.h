#ifndef TESTKIT_FILLBENCH_H
#define TESTKIT_FILLBENCH_H

#include <functional>

class QWidget;

namespace testkit {

// Runs a table fill seven times, each followed by a full repaint of the
// viewport, and prints the median and best fill and the median repaint with
// the given label. Prints once per process, since QBENCHMARK may run the
// test function again.
void printFillFigures(const char* label, const std::function<void()>& fill, QWidget* viewport);

} // namespace testkit

#endif
