// The baseline of the start-up benchmark: a bare QApplication that shows one QLabel, with the same
// first-paint probe as the client, so both are measured from launch to the same moment. An
// argument WIDTHxHEIGHT gives the window that size instead of 400x300.
#include "platform/first_paint_probe.h"

#include <QApplication>
#include <QLabel>
#include <QSize>
#include <QStringList>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QSize size(400, 300);
    if (argc > 1) {
        const QStringList parts = QString::fromLocal8Bit(argv[1]).split(u'x');
        if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0) {
            size = QSize(parts[0].toInt(), parts[1].toInt());
        }
    }
    QLabel label(QStringLiteral("An empty window"));
    label.installEventFilter(new platform::FirstPaintProbe(&application));
    label.resize(size);
    label.show();
    return QApplication::exec();
}
