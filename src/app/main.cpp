#include "app/mainwindow.h"
#include "app/sessionend.h"
#include "capture/linux/linuxexternalbrowser.h"
#include "platform/apptitle.h"
#include "platform/fonts.h"
#include "platform/launchertoken.h"
#include "platform/namedfileicons.h"
#include "platform/programfolder.h"
#include "platform/screenfit.h"
#include "platform/qtdialogs.h"
#include "platform/shutdownsignals.h"
#include "platform/singleinstance.h"
#include "platform/tooltipfilter.h"
#include "platform/windowmanager.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include <vector>

namespace {

struct Ending {
    int code = 0;
    int signal = 0; // the signal that ended the run, when its files were saved
};

Ending run(int &argc, char *argv[])
{
    const QByteArray launchToken = lantrove::launcherToken();
    // The web engine shares its drawing context with the window's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The toolkit takes its own options out of argv: a start again gets them all.
    std::vector<char *> arguments(argv, argv + argc + 1);
    QApplication app(argc, argv);
    lantrove::startAgainScaledToFitScreen(lantrove::TForm1::kDesignedSize, arguments.data());
    // The standard dialogs (colour, file, print) speak French like the window.
    QTranslator qtFrench;
    if (qtFrench.load(QStringLiteral("qtbase_fr"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtFrench);
    lantrove::installFontSubstitutes();
    lantrove::TooltipFilter tooltips;
    app.installEventFilter(&tooltips);
    lantrove::nameFileTypesOnlyInEveryDialog(app);

    const std::optional<lantrove::ProgramLocation> location = lantrove::ProgramLocation::current();
    if (!location) {
        lantrove::QtDialogs(lantrove::applicationTitle(QFile::decodeName(argv[0])))
            .showError(lantrove::kUnknownProgramFolder);
        return {1};
    }
    const QString title = lantrove::applicationTitle(location->programFile);
    lantrove::QtDialogs dialogs(title);

    // Two copies on one folder would overwrite each other's files at close:
    // a second one shows the first one's window and ends.
    lantrove::SingleInstance instance(location->nativeFolder);
    if (instance.claim() == lantrove::SingleInstance::Claim::Taken) {
        if (instance.askHolderToShow(launchToken))
            return {};
        dialogs.showError(QStringLiteral("Le programme est déjà ouvert sur le dossier %1, "
                                         "mais sa fenêtre ne répond pas.")
                              .arg(QFile::decodeName(location->nativeFolder)));
        return {1};
    }

    lantrove::LinuxExternalBrowser externalBrowser;
    lantrove::TForm1 window(*location, dialogs, externalBrowser);
    dialogs.setParent(&window);
    QObject::connect(&instance, &lantrove::SingleInstance::showRequested, &window,
                     [&window](const QByteArray &token) { lantrove::bringToFront(window, token); });
    window.show();
    const lantrove::SessionEnd sessionEnd(window, title);
    const int code = app.exec();
    // Saved for the last time: the folder is let go while the signals of the
    // session's end are still caught.
    instance.release();
    return {code, sessionEnd.failed() ? 0 : sessionEnd.signal()};
}

} // namespace

int main(int argc, char *argv[])
{
    const Ending ending = run(argc, argv);
    // Ended by a signal with everything saved: the parent (a shell, the
    // session) sees the signal, as if its default action had run.
    if (ending.signal)
        lantrove::ShutdownSignals::endBy(ending.signal);
    return ending.code;
}
