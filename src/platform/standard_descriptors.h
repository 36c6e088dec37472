// Descriptors 0, 1 and 2 are what the program's standard input, output and
// error go through. A parent may start the program with some of them
// closed; the next descriptor the program makes (a pipe, a socket, the
// event loop's wake-up) would then take such a number, and whatever writes
// to standard error or output would write into it.
#pragma once

namespace mj {

// Opens each of 0, 1 and 2 that is closed on /dev/null (or, where there is
// none, read-only on the root folder, on which every read and write fails),
// so that nothing the program makes later can take their numbers. Those
// that are open stay as they are. Call it before anything makes a
// descriptor, on one thread. Only calls that are safe after a fork are
// used. False when one of them could not be opened.
bool OpenClosedStandardDescriptors();

}  // namespace mj
