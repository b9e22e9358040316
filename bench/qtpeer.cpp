// The peer of the start-up figures: the least a Qt widgets program shows, a label and a
// button in a window. bench/stream.py times it to its window as it times Rondisk.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("Track 01  00:00")));
  layout->addWidget(new QPushButton(QStringLiteral("Play")));
  window.show();
  return app.exec();
}
