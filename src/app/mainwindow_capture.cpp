#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "app/importprogressbox.h"
#include "capture/extraction.h"
#include "model/arrivingname.h"
#include "model/outsideaddress.h"
#include "platform/guard.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QThread>
#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace lantrove {

namespace {

const QString kBrowserService = QStringLiteral("IExplore");
const QString kBrowserNotOpen =
    QStringLiteral("Action impossible, votre navigateur Internet Explorer n'est pas ouvert");
const QString kConnected = QStringLiteral("Connecté");
const QString kNotConnected = QStringLiteral("Non Connecté");

// How long the window's end waits for an abandoned import to stop.
constexpr unsigned long kAbandonedImportWait = 1500; // ms

// What the user reads when the browser was found but its page could not be
// read, and what to do about it.
struct ProblemText {
    ReadProblem problem;
    const char16_t *text;
};
constexpr ProblemText kProblemTexts[] = {
    {ReadProblem::noSession,
     u"Aucune adresse capturée : le navigateur n'a pas encore enregistré la page affichée.\r"
     u"Réessayez dans quelques secondes."},
    {ReadProblem::noMatchingTitle,
     u"Aucune adresse capturée : la page affichée n'est pas encore enregistrée par le navigateur.\r"
     u"Réessayez dans quelques secondes."},
    {ReadProblem::unreadable,
     u"Aucune adresse capturée : les fichiers de session du navigateur ne peuvent pas être lus.\r"
     u"Vérifiez que le navigateur tourne sous votre compte, puis réessayez."},
    {ReadProblem::notUnderstood,
     u"Aucune adresse capturée : ce navigateur enregistre sa session dans un format que le programme ne connaît pas.\r"
     u"Copiez l'adresse depuis la barre d'adresse du navigateur et déposez-la dans la liste."},
    {ReadProblem::tooLarge,
     u"Aucune adresse capturée : la session du navigateur est trop volumineuse pour être lue.\r"
     u"Fermez des onglets inutiles, puis réessayez."},
    {ReadProblem::privateWindow,
     u"Aucune adresse capturée : la fenêtre du navigateur est une fenêtre de navigation privée, "
     u"dont le navigateur ne laisse aucune trace lisible par d'autres programmes.\r"
     u"Copiez l'adresse depuis la barre d'adresse du navigateur et déposez-la dans la liste."},
    {ReadProblem::severalPages,
     u"Aucune adresse capturée : plusieurs pages ouvertes portent le titre de la page affichée, "
     u"et le navigateur n'a pas encore enregistré laquelle est affichée.\r"
     u"Réessayez dans une quinzaine de secondes, ou copiez l'adresse depuis la barre d'adresse du navigateur."},
    {ReadProblem::newSessionPending,
     u"Aucune adresse capturée : le navigateur vient de démarrer et n'a pas encore enregistré sa nouvelle session.\r"
     u"Réessayez dans quelques secondes."},
    {ReadProblem::unknownWindow,
     u"Aucune adresse capturée : la fenêtre affichée n'apparaît pas dans les fichiers du navigateur "
     u"(fenêtre de navigation privée, ou fenêtre d'un autre profil).\r"
     u"Copiez l'adresse depuis la barre d'adresse du navigateur et déposez-la dans la liste."},
    {ReadProblem::windowUsedLastUnknown,
     u"Aucune adresse capturée : plusieurs fenêtres de navigateur sont ouvertes, "
     u"et le bureau n'indique pas laquelle vous avez utilisée en dernier.\r"
     u"Cliquez dans la fenêtre du navigateur voulue, puis capturez de nouveau."},
    {ReadProblem::desktopHelperAbsent,
     u"Aucune adresse capturée : plusieurs fenêtres de navigateur sont ouvertes, "
     u"et GNOME n'indique pas laquelle vous avez utilisée en dernier.\r"
     u"Installez l'extension GNOME Shell du programme (make install, ou le paquet Debian), "
     u"reconnectez-vous, puis capturez de nouveau ; ou ne gardez qu'une fenêtre de navigateur ouverte."},
    {ReadProblem::desktopHelperNeedsLogin,
     u"Aucune adresse capturée : plusieurs fenêtres de navigateur sont ouvertes, "
     u"et GNOME n'indique pas laquelle vous avez utilisée en dernier.\r"
     u"L'extension GNOME Shell du programme est installée, mais GNOME ne la connaîtra "
     u"qu'à votre prochaine connexion : fermez la session, reconnectez-vous, puis capturez de nouveau."},
    {ReadProblem::desktopHelperDisabled,
     u"Aucune adresse capturée : plusieurs fenêtres de navigateur sont ouvertes, "
     u"et GNOME n'indique pas laquelle vous avez utilisée en dernier.\r"
     u"L'extension GNOME Shell du programme le lui permet, mais elle n'est pas activée. "
     u"Voulez-vous l'activer et capturer de nouveau ?"},
    {ReadProblem::severalUntitledPages,
     u"Aucune adresse capturée : la page affichée n'a pas de titre, et d'autres pages ouvertes n'en ont pas non plus.\r"
     u"Copiez l'adresse depuis la barre d'adresse du navigateur et déposez-la dans la liste."},
    {ReadProblem::noWebPage,
     u"Aucune adresse capturée : le navigateur n'affiche pas de page web (un nouvel onglet vide).\r"
     u"Ouvrez la page voulue dans le navigateur, puis capturez de nouveau."},
    {ReadProblem::pageNotWritten,
     u"Aucune adresse capturée : le navigateur n'a pas enregistré la page affichée "
     u"(une page qui change d'adresse d'elle-même, ou une fenêtre d'application).\r"
     u"Copiez l'adresse depuis la barre d'adresse du navigateur et déposez-la dans la liste."},
    {ReadProblem::shownPageUntold,
     u"Aucune adresse capturée : le navigateur n'a pas indiqué à temps la page qu'il affiche.\r"
     u"Réessayez dans quelques secondes."},
};

const QString kHelperNotEnabled =
    QStringLiteral("L'extension GNOME Shell du programme n'a pas pu être activée.\r"
                   "Activez-la dans l'application Extensions de GNOME, puis capturez de nouveau.");

QString problemText(ReadProblem problem)
{
    for (const ProblemText &entry : kProblemTexts) {
        if (entry.problem == problem)
            return QString::fromUtf16(entry.text);
    }
    return {};
}

// Blank as the capture sees it: nothing but characters of code 32 and below.
bool isBlank(const QString &reply)
{
    return std::all_of(reply.cbegin(), reply.cend(), [](QChar c) { return c.unicode() <= 32; });
}

} // namespace

void TForm1::wireCapturePage()
{
    on(ui_->Buttoncapture, &QPushButton::clicked, [this](bool) { ButtoncaptureClick(); });
}

void TForm1::Connection()
{
    if (NavigateurOuvert(externalBrowser_))
        showConnected();
    else
        showNotConnected();
}

// One picture at a time: their backgrounds do not cover each other.
void TForm1::showConnected()
{
    ui_->Image2->setVisible(true);
    ui_->Image1->setVisible(false);
    ui_->Image2->setToolTip(kConnected);
}

void TForm1::showNotConnected()
{
    ui_->Image1->setVisible(true);
    ui_->Image2->setVisible(false);
    ui_->Image1->setToolTip(kNotConnected);
}

// The read may wait seconds for the browser's next write: it runs on a
// thread of its own while the window keeps painting, under the busy cursor.
// A second click meanwhile starts nothing; a close waits for the answer.
void TForm1::ButtoncaptureClick()
{
    if (reader_)
        return;
    if (!NavigateurOuvert(externalBrowser_)) {
        dialogs_.showMessage(kBrowserNotOpen);
        showNotConnected();
        return;
    }
    struct Answer {
        QString reply;
        ReadProblem problem = ReadProblem::none;
    };
    auto answer = std::make_shared<Answer>();
    runBesideWindow(
        [this, answer] {
            answer->reply = LireInfoFenetre(externalBrowser_, kBrowserService);
            answer->problem = externalBrowser_.lastProblem();
        },
        [this, answer] { captureAnswered(answer->reply, answer->problem); });
}

void TForm1::runBesideWindow(std::function<void()> work, std::function<void()> answered, BesideWork kind)
{
    auto failure = std::make_shared<std::exception_ptr>(); // told on the window's thread, as any handler's
    reader_ = QThread::create([work = std::move(work), failure] {
        try {
            work();
        } catch (...) {
            *failure = std::current_exception();
        }
    });
    readerKind_ = kind;
    readerAbandoned_ = false;
    connect(reader_, &QThread::finished, this, [this, failure, answered = std::move(answered)] {
        const bool abandoned = readerAbandoned_;
        waitForReader();
        if (!abandoned) {
            runGuarded(dialogs_, [&] {
                if (*failure)
                    std::rethrow_exception(*failure);
                answered();
            });
        }
        if (std::exchange(closeAfterWait_, false))
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    reader_->start();
}

// The user agreed: the desktop's helper is enabled (which may take a
// moment), then the capture runs again.
void TForm1::enableDesktopHelperAndCapture()
{
    auto enabled = std::make_shared<bool>(false);
    runBesideWindow([this, enabled] { *enabled = externalBrowser_.enableDesktopHelper(); },
                    [this, enabled] {
                        if (closeAfterWait_)
                            return;
                        if (*enabled)
                            ButtoncaptureClick();
                        else
                            dialogs_.showMessage(kHelperNotEnabled);
                    });
}

void TForm1::captureAnswered(const QString &reply, ReadProblem problem)
{
    // The test is on the trimmed reply, the cut on the reply as received.
    if (!isBlank(reply)) {
        const QString address = addressFromOutside(ExtraireUrl(reply));
        ui_->ListBox1->addresses().add(address);
        nameArrived(address, arrivingName(replyTitle(reply), address));
    } else if (problem == ReadProblem::desktopHelperDisabled) {
        showConnected();
        // No question while the window waits to close.
        if (!closeAfterWait_ && dialogs_.confirm(problemText(problem)))
            enableDesktopHelperAndCapture();
        return;
    } else if (const QString why = problemText(problem); !why.isEmpty())
        dialogs_.showMessage(why);
    showConnected();
}

void TForm1::waitForReader()
{
    if (!reader_)
        return;
    QThread *reader = std::exchange(reader_, nullptr);
    // An abandoned import was told to stop and stops within its next steps;
    // one held in a read that never returns (a file system that hangs) is
    // left to run to the process's end rather than hold the window's.
    if (readerKind_ == BesideWork::import && readerAbandoned_ && !reader->wait(kAbandonedImportWait)) {
        reader->disconnect(this);
        reader->setParent(nullptr);
    } else {
        reader->wait(); // finished is told a moment before the thread ends
        delete reader;
    }
    if (importProgress_) {
        delete importProgress_;
        // The keyboard the box took comes back to the window.
        activateWindow();
    }
    QApplication::restoreOverrideCursor();
}

} // namespace lantrove
