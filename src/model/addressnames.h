#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

namespace lantrove {

// A name is a line a person reads: far shorter than this in every browser,
// and bounded so that a hostile title cannot swell a file or a tooltip.
inline constexpr qsizetype kMaxNameLength = 1000;

// A name as it is kept: control characters (line breaks and tabs included)
// read as blanks, runs of blanks as one, no blank at either end, at most
// kMaxNameLength characters, never half of a pair that codes one character.
QString cleanName(QStringView raw);
// The same, sharing the text when it is kept as it is.
QString cleanName(const QString &raw);

// The name of each address that has one, whatever lists hold it: a name
// follows its address wherever the address is moved or copied.
class AddressNames {
public:
    // The address's name, empty when it has none.
    QString name(const QString &address) const { return names_.value(address); }
    bool has(const QString &address) const { return names_.contains(address); }

    // Gives the address that name, cleaned; an empty name takes its name away.
    void set(const QString &address, const QString &name);
    // The same where the address has no name yet: a name the user gave or
    // that came first stays.
    void offer(const QString &address, const QString &name);
    // Takes the name away; returns what it was.
    QString forget(const QString &address) { return names_.take(address); }

    const QHash<QString, QString> &all() const { return names_; }
    // Replaces every name at once (loading the file); names are taken as
    // they are, already cleaned.
    void assign(QHash<QString, QString> names) { names_ = std::move(names); }
    qsizetype count() const { return names_.size(); }

private:
    QHash<QString, QString> names_;
};

} // namespace lantrove
