// mj-standin: a table-server stand-in on loopback.
#include <QCoreApplication>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  return 0;
}
