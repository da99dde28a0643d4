// The baseline of the start-up benchmark: a bare QApplication that shows one QLabel, with the same
// first-paint probe as the client, so both are measured from launch to the same moment.
#include "platform/first_paint_probe.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("An empty window"));
    label.installEventFilter(new platform::FirstPaintProbe(&application));
    label.resize(400, 300);
    label.show();
    return QApplication::exec();
}
