/*
 * Looks through the plug-in folder in name order and keeps the first library that has the right
 * interface id and yields a PropsPlugin; files after it are not tried. The loader and the plug-in
 * pointer are set together, so either both stay null or both are valid.
 */
#include "platform/props_loader.h"

#include <QDir>
#include <QJsonObject>
#include <QLibrary>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPropsLoader, "mj.props.loader")

namespace mj {

QString PropsLibrary::Folder(const QString &programDir) {
  return QDir(programDir).filePath(QStringLiteral("plugin/tools"));
}

PropsLibrary::PropsLibrary(const QString &programDir) {
  const QDir dir(Folder(programDir));
  if (!dir.exists()) {
    qCInfo(lcPropsLoader) << "no props plug-in folder";
    return;
  }
  const QStringList files = dir.entryList(QDir::Files | QDir::Readable, QDir::Name);
  for (const QString &name : files) {
    const QString path = dir.absoluteFilePath(name);
    // Goes by the file name's suffix alone, so a stray text file is skipped without a warning.
    if (!QLibrary::isLibrary(path)) continue;
    auto loader = std::make_unique<QPluginLoader>(path);
    // The id is read from the file's metadata before anything of it runs.
    const QString iid = loader->metaData().value(QStringLiteral("IID")).toString();
    if (iid != QLatin1String(MJ_PROPS_PLUGIN_IID)) {
      qCWarning(lcPropsLoader) << "library" << name << "is no props plug-in (id" << iid << "): not loaded";
      continue;
    }
    // Null when the library fails to load; the cast passes null through, so both failures end in
    // the branch below.
    QObject *instance = loader->instance();
    PropsPlugin *plugin = qobject_cast<PropsPlugin *>(instance);
    if (plugin == nullptr) {
      qCWarning(lcPropsLoader) << "props plug-in" << name << "refused:" << loader->errorString();
      loader->unload();
      continue;
    }
    qCInfo(lcPropsLoader) << "props plug-in" << name << "loaded";
    loader_ = std::move(loader);
    plugin_ = plugin;
    return;
  }
  qCInfo(lcPropsLoader) << "no props plug-in installed";
}

// Destroying a QPluginLoader does not unload its library.
PropsLibrary::~PropsLibrary() = default;

QString PropsLibrary::fileName() const { return loader_ ? loader_->fileName() : QString(); }

}  // namespace mj
