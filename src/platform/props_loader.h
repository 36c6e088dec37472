// Finds and loads the props plug-in: only from plugin/tools/ in the program
// folder, and only a library whose interface id is the props plug-in's. A
// library is never registered with the system and nothing is started; the
// plug-in's own start is the link's business (command 20).
#pragma once

#include "platform/props_plugin.h"

#include <QPluginLoader>
#include <QString>
#include <memory>

namespace mj {

class PropsLibrary {
 public:
  // 'programDir': the folder of the program (QCoreApplication::applicationDirPath
  // in the client). Nothing found, a library that does not load or one of
  // another interface: plugin() is null and the link stays off.
  explicit PropsLibrary(const QString &programDir);
  ~PropsLibrary();
  PropsLibrary(const PropsLibrary &) = delete;
  PropsLibrary &operator=(const PropsLibrary &) = delete;

  PropsPlugin *plugin() const { return plugin_; }
  // The file loaded, empty when none.
  QString fileName() const;

  static QString Folder(const QString &programDir);

 private:
  std::unique_ptr<QPluginLoader> loader_;
  PropsPlugin *plugin_ = nullptr;
};

}  // namespace mj
