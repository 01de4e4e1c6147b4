#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace lantrove {

// One running program per folder of files: the first copy holds a lock on a
// file in the folder, and listens on a local socket named after the folder's
// device and inode, whose path it writes in the lock file; a copy started
// after it asks it to show its window, then ends. The lock is a kernel lock
// on an open file, so a copy that was killed leaves nothing that stops the
// next start; a copy that ends removes the file. The request to show
// carries the activation token the later copy was started with, if any: on
// Wayland only that lets the first window come to the front.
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

    // Lets the folder go, once its files are saved for the last time.
    void release();

signals:
    // Another copy was started on this folder, with that activation token
    // (empty: none).
    void showRequested(const QByteArray &activationToken);

private:
    Claim lockFile();
    void listen();
    void takeRequest(QLocalSocket *other);

    QString name_;        // this copy's socket name, in its runtime folder
    QByteArray lockPath_; // the lock file
    int lockFd_ = -1;
    QLocalServer *server_ = nullptr;
};

} // namespace lantrove
