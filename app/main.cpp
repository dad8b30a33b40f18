// kn330: programs the KN330 radio alarm transmitter.

#include "application.h"
#include "test.h"
#include "texts.h"

int main(int argc, char** argv) {
    Kn330Application app(argc, argv);
    Kn330Application::setApplicationName(QString::fromUtf8(kn330::texts::kApplicationTitle));
    TForm1 form;
    form.show();
    return Kn330Application::exec();
}
