// The shared libraries a process has loaded, kept until it ends.
#pragma once

namespace mj {

// Marks every shared library loaded now as never to be unloaded: a later
// dlclose, the library's last one included, leaves it mapped with its
// globals until the process ends. Libraries loaded after the call are not
// touched.
//
// The sanitizer tree's client calls it before its application object goes:
// a library unloaded before the exit's leak check takes its globals with it,
// so what it kept there would be reported as lost with no module left to
// name it by (the GL driver that the X display's GL support loads keeps a
// block so and is unloaded when the display connection closes).
void KeepLoadedLibrariesToTheEnd();

}  // namespace mj
