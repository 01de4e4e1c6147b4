#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

namespace lantrove {

// The one error type of the program. It carries the French message that the
// top-level error box shows; handlers let it fly and the guard shows it.
class Error : public std::exception {
public:
    explicit Error(QString message);

    const QString &message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

    static Error cannotOpen(const QString &path);   // reading a file failed
    static Error cannotCreate(const QString &path); // creating a file failed
    static Error cannotWrite(const QString &path);  // writing into a file failed
    static Error damagedFile(const QString &path);  // a file read holds bytes not of its format
    static Error listIndexOutOfBounds(int index);   // no such item in a list
    static Error outOfMemory();                     // memory ran out
    static Error unexpected();                      // any other failure

private:
    QString message_;
    QByteArray utf8_;
};

} // namespace lantrove
