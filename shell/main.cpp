/*
 * Runs the GUI on a QApplication that outlives the CZellApp using it.
 */
#include "shell/ZellApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CZellApp theApp;
    theApp.InitInstance(QApplication::arguments());
    return QApplication::exec();
}
