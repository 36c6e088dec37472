// A Qt plug-in library of another interface: the props loader must refuse it.
#include <QObject>
#include <QtPlugin>

class ForeignInterface {
 public:
  virtual ~ForeignInterface() = default;
  virtual int Answer() const = 0;
};
#define FOREIGN_IID "org.example.SomethingElse/1.0"
Q_DECLARE_INTERFACE(ForeignInterface, FOREIGN_IID)

class ForeignPlugin : public QObject, public ForeignInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID FOREIGN_IID)
  Q_INTERFACES(ForeignInterface)

 public:
  int Answer() const override { return 42; }
};

#include "foreign_plugin.moc"
