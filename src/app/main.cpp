#include "app/mainwindow.h"
#include "capture/linux/linuxexternalbrowser.h"
#include "platform/apptitle.h"
#include "platform/fonts.h"
#include "platform/programfolder.h"
#include "platform/qtdialogs.h"
#include "platform/tooltipfilter.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // The web engine shares its drawing context with the window's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The standard dialogs (colour, file, print) speak French like the window.
    QTranslator qtFrench;
    if (qtFrench.load(QStringLiteral("qtbase_fr"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtFrench);
    lantrove::installFontSubstitutes();
    lantrove::TooltipFilter tooltips;
    app.installEventFilter(&tooltips);

    const std::optional<lantrove::ProgramLocation> location = lantrove::ProgramLocation::current();
    if (!location) {
        lantrove::QtDialogs(lantrove::applicationTitle(QFile::decodeName(argv[0])))
            .showError(lantrove::kUnknownProgramFolder);
        return 1;
    }
    lantrove::QtDialogs dialogs(lantrove::applicationTitle(location->programFile));
    lantrove::LinuxExternalBrowser externalBrowser;
    lantrove::TForm1 window(*location, dialogs, externalBrowser);
    dialogs.setParent(&window);
    window.show();
    return app.exec();
}
