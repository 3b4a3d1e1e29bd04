#include "shell/ZellApp.h"

int main(int argc, char** argv)
{
    CZellApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    return app.exec();
}
