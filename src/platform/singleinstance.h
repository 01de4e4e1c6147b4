#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace lantrove {

// One running program per folder of files and user: the first copy holds a
// lock named after the folder, and listens on a local socket of the same
// name; a copy started after it asks it to show its window, then ends. The
// request carries the activation token the later copy was started with, if
// any: on Wayland only that lets the first window come to the front.
// The lock is a kernel lock on an open file, so a copy that was killed
// leaves nothing that stops the next start.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // The folder of the three files, by its own bytes.
    explicit SingleInstance(const QByteArray &filesFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        First,   // this copy holds the folder
        Taken,   // another running copy holds it
        Unknown, // no lock could be made: better to run unchecked than not at all
    };
    Claim claim();

    // Asks the copy that holds the folder to show its window; false when it
    // cannot be reached.
    bool askHolderToShow(const QByteArray &activationToken = {});

signals:
    // Another copy was started on this folder, with that activation token
    // (empty: none).
    void showRequested(const QByteArray &activationToken);

private:
    void listen();
    void takeRequest(QLocalSocket *other);

    QString name_;
    int lockFd_ = -1;
    QLocalServer *server_ = nullptr;
};

} // namespace lantrove
